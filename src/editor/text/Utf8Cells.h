#pragma once

// UTF-8 to and from character cells (one Unicode code point each). The text store keeps cells;
// texts cross its edges as UTF-8, so these run on every load, read and edit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8cells {

// Number of code points of valid UTF-8, or -1 when the bytes are not valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF count as invalid).
int64_t CountValid(std::string_view text);

// Number of cells that DecodeLenient makes: every invalid byte becomes one U+FFFD.
int64_t CountLenient(std::string_view text);

// Decodes into out (which must have room for CountLenient cells); returns the cells written.
// Invalid bytes become U+FFFD.
int64_t DecodeLenient(std::string_view text, char32_t *out);

// The same, writing the first firstCount cells to first and the rest to second.
int64_t DecodeLenientSplit(std::string_view text, char32_t *first, int64_t firstCount,
                           char32_t *second);

std::u32string Decode(std::string_view text);

void Append(std::string &out, const char32_t *cells, int64_t count);
void Append(std::string &out, char32_t cell);
std::string Encode(std::u32string_view cells);

} // namespace utf8cells
