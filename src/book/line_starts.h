#pragma once
// TLineStarts: which display lines of a chapter wrapped for the screen begin a line of its file, so that
// positions can be told and asked in the file's own lines. One bit a display line and a count for every 64.
#include <cstdint>
#include <vector>

namespace lecterna {

class TLineStarts {
public:
    void Clear();
    // The next display line: true when it begins a line of the file, false when it goes on with one.
    void Append(bool starts);
    // Lines display lines at once: bit k of goesOn[k / 64] set says line k goes on with the one before.
    void AppendBlock(const std::uint64_t* goesOn, std::int32_t lines);
    // Forgets the display lines from rows on.
    void Truncate(std::int32_t rows);

    std::int32_t Rows() const { return rows_; }
    // The file's lines begun so far.
    std::int32_t FileLines() const;
    // The file line (from 0) display line row belongs to; rows outside 0 .. Rows()-1 are clamped (0 when
    // there is none).
    std::int32_t FileLineOf(std::int32_t row) const;
    // The first display line of file line line (from 0), clamped to the lines there are.
    std::int32_t FirstRowOf(std::int32_t line) const;

private:
    std::vector<std::uint64_t> starts_;  // bit k of word w: display line 64 w + k begins a file line
    std::vector<std::int32_t> before_;  // file lines begun before word w
    std::int32_t rows_ = 0;
};

}  // namespace lecterna
