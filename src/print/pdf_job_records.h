#pragma once
// The records a PDF print job is spooled in, read by the PDF maker (lecterna-pdf): one byte of kind, the
// length of the payload in four bytes (least significant first), then the payload. The kinds: 'T' the
// document's title, 'E' the encoding of the text that follows ("CP437" or "UTF-8"), 'C' a chapter that
// begins on the next page (its title), 'L' the label of the next page, 'D' bytes of the pages as a print
// file holds them. Titles and labels are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

inline constexpr char kPdfTitleRecord = 'T';
inline constexpr char kPdfEncodingRecord = 'E';
inline constexpr char kPdfChapterRecord = 'C';
inline constexpr char kPdfLabelRecord = 'L';
inline constexpr char kPdfDataRecord = 'D';
inline constexpr std::size_t kPdfRecordHead = 5;

// The head of a record of kind with count bytes of payload.
inline void PdfRecordHead(char kind, std::uint32_t count, char* head) {
    head[0] = kind;
    for (int i = 0; i < 4; ++i) head[1 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

inline std::uint32_t PdfRecordLength(const char* head) {
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t{static_cast<unsigned char>(head[1 + i])} << (8 * i);
    return n;
}

}  // namespace lecterna
