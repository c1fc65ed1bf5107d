"""Sound recipes, one module per category. Each function takes a seeded random.Random."""
