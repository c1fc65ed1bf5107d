#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decodes the code point at `at` and moves `at` past it; malformed bytes read as U+FFFD, one
// byte at a time, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
