/*
 * Fills the catalogue once, at construction, with ids "1" to "6" in rising gold amounts, 1000 to
 * 25000.
 */
#include "config/config_iap.h"

ConfigIAP::ConfigIAP()
    : records{
          {"1", "com.brimwell.quillet.gold1", 1000},  {"2", "com.brimwell.quillet.gold2", 3000},
          {"3", "com.brimwell.quillet.gold3", 5000},  {"4", "com.brimwell.quillet.gold4", 10000},
          {"5", "com.brimwell.quillet.gold5", 15000}, {"6", "com.brimwell.quillet.gold6", 25000},
      } {}
