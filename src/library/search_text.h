#pragma once

#include <string>
#include <string_view>
#include <vector>

// How titles and queries are compared: case and accents do not count, and words may come in
// any order. "Café Bell" and "bell CAFE" are the same words.

// Lower-case ASCII with the accents of Latin letters taken off ("Été" -> "ete"); other
// characters (emoji, other scripts) stay as they are.
std::string FoldForSearch(std::string_view text);

// The folded words of `text`: runs of letters and digits (anything not ASCII counts as a
// letter), split at spaces and punctuation.
std::vector<std::string> SearchWords(std::string_view text);

// Whether every word of the query starts one of `words` (each query word on its own, so "ho
// air" finds "Air Horn"). An empty query matches nothing.
bool MatchesAllWords(const std::vector<std::string>& queryWords, const std::vector<std::string>& words);
