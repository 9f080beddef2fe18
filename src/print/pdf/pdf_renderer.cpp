#include "print/pdf/pdf_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cwchar>
#include <vector>

#include "objects/cp437_text.h"

namespace lecterna {
namespace {

constexpr double kMargin = 36;  // half an inch on every side
constexpr double kMaxSize = 12;  // points: a short page is not set in a poster's letters
constexpr const char* kFamily = "DejaVu Sans Mono";
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kNoGlyph = 0xFFFFFFFF;  // not looked up yet

enum : std::uint8_t { kBold = 1, kUnderline = 2 };

struct TCell {
    char32_t Cp = ' ';
    std::uint8_t Attr = 0;
};

// Columns a character takes, as a terminal shows it: 0 for a combining mark, 2 for a wide one.
int Width(char32_t cp) {
    if (cp < 0x300) return 1;
    const int w = ::wcwidth(static_cast<wchar_t>(cp));
    return w < 0 ? 1 : w;
}

// Characters whose glyph stands alone: no shaping, no joining, no right-to-left order.
bool Simple(char32_t cp) {
    if (cp < 0x0300) return true;
    if (cp < 0x0370) return false;  // combining marks
    if (cp < 0x0590) return true;  // Greek, Cyrillic, Armenian
    if (cp < 0x1D00) return false;
    if (cp < 0x1DC0) return true;
    if (cp < 0x1E00) return false;
    if (cp < 0x2000) return true;  // Latin and Greek extended
    if (cp >= 0x20D0 && cp < 0x2100) return false;
    if (cp < 0x2C00) return true;  // punctuation, symbols, box drawing, blocks
    return false;
}

void Decrement(std::int64_t& n) {
    if (n > 0) --n;
}

}  // namespace

void TPdfExtent::Feed(std::string_view bytes, TPdfEncoding encoding) {
    for (unsigned char c : bytes) {
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n') {
                columns_ = std::max(columns_, column_);
                column_ = 0;
                ++line_;
                continue;
            }
            ++column_;  // a carriage return alone shows as its glyph
        }
        if (encoding == TPdfEncoding::Utf8 && utf8Left_ > 0 && (c & 0xC0) == 0x80) {
            --utf8Left_;
            continue;
        }
        utf8Left_ = 0;
        if (c == '\r') {
            afterCr_ = true;
        } else if (c == '\f') {
            columns_ = std::max(columns_, column_);
            if (column_ > 0) ++line_;
            lines_ = std::max(lines_, line_);
            column_ = line_ = 0;
        } else if (c == '\b') {
            Decrement(column_);  // overstrike: the next character takes this one's place
        } else {
            ++column_;
            if (encoding == TPdfEncoding::Utf8 && c >= 0xC0) utf8Left_ = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        }
    }
}

std::int64_t TPdfExtent::Columns() const { return std::max(columns_, column_); }
std::int64_t TPdfExtent::Lines() const { return std::max(lines_, line_ + (column_ > 0 ? 1 : 0)); }

struct TPdfRenderer::TState {
    TWrite Write = nullptr;
    void* Context = nullptr;
    bool WriteFailed = false;
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    PangoLayout* Layout = nullptr;  // for the lines that need shaping
    PangoFont* Font = nullptr;
    PangoFont* BoldFont = nullptr;
    cairo_scaled_font_t* Scaled = nullptr;  // borrowed from Font
    cairo_scaled_font_t* BoldScaled = nullptr;
    hb_font_t* Hb = nullptr;  // borrowed from Font
    std::string Family;
    double Size = 10, Advance = 6, LineHeight = 12, Ascent = 9, UnderlineY = 1, UnderlineWidth = 0.5;
    std::vector<std::uint32_t> Glyphs = std::vector<std::uint32_t>(0x10000, kNoGlyph);  // by code point

    // The page being set.
    bool PageOpen = false;
    std::int64_t Row = 0;
    std::vector<cairo_glyph_t> Regular, Bold;
    std::vector<double> Underlines;  // x, y pairs of one column each
    std::vector<std::string> Chapters;  // outline entries for the next page
    std::string Label;
    bool Labelled = false;

    // The line being read.
    std::vector<TCell> Cells;
    bool AfterCr = false;
    bool Backspace = false;
    std::string Utf8Pending;
    std::string Text;  // scratch for shaping

    ~TState() {
        if (Layout) g_object_unref(Layout);
        if (Font) g_object_unref(Font);
        if (BoldFont) g_object_unref(BoldFont);
        if (Cr) cairo_destroy(Cr);
        if (Surface) cairo_surface_destroy(Surface);
    }

    std::uint32_t Glyph(char32_t cp) {
        if (cp < Glyphs.size()) {
            std::uint32_t& g = Glyphs[cp];
            if (g == kNoGlyph) {
                hb_codepoint_t found = 0;
                g = hb_font_get_nominal_glyph(Hb, cp, &found) ? found : 0;
            }
            return g;
        }
        return 0;
    }
};

static cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
    auto* state = static_cast<TPdfRenderer::TState*>(closure);
    if (state->WriteFailed || !state->Write(state->Context, data, length)) {
        state->WriteFailed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

namespace {

PangoFont* LoadFont(PangoContext* context, double size, bool bold) {
    PangoFontDescription* desc = pango_font_description_from_string(kFamily);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    PangoFont* font = pango_context_load_font(context, desc);
    pango_font_description_free(desc);
    return font;
}

std::string NowIso() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

TPdfRenderer::TPdfRenderer(const TPdfSettings& settings, TWrite write, void* context)
    : state_(std::make_unique<TState>()) {
    TState& s = *state_;
    s.Write = write;
    s.Context = context;
    const double width = settings.Paper.Width > 0 ? settings.Paper.Width : 595;
    const double height = settings.Paper.Height > 0 ? settings.Paper.Height : 842;
    s.Surface = cairo_pdf_surface_create_for_stream(WriteOut, &s, width, height);
    if (cairo_surface_status(s.Surface) != CAIRO_STATUS_SUCCESS) {
        Fail("The PDF could not be started.");
        return;
    }
    cairo_pdf_surface_set_metadata(s.Surface, CAIRO_PDF_METADATA_TITLE, settings.Title.c_str());
    cairo_pdf_surface_set_metadata(s.Surface, CAIRO_PDF_METADATA_CREATOR, "Lecterna");
    const std::string date = settings.Date.empty() ? NowIso() : settings.Date;
    cairo_pdf_surface_set_metadata(s.Surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    s.Cr = cairo_create(s.Surface);
    s.Layout = pango_cairo_create_layout(s.Cr);
    PangoContext* pango = pango_layout_get_context(s.Layout);

    // The metrics at one size give the size at which the widest line and the longest page fit.
    PangoFont* probe = LoadFont(pango, 10, false);
    if (!probe) {
        Fail("No monospace font was found (DejaVu Sans Mono).");
        return;
    }
    cairo_scaled_font_t* probeScaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(probe));
    hb_codepoint_t zero = 0;
    hb_font_get_nominal_glyph(pango_font_get_hb_font(probe), '0', &zero);
    cairo_glyph_t g{zero, 0, 0};
    cairo_text_extents_t te{};
    cairo_font_extents_t fe{};
    cairo_scaled_font_glyph_extents(probeScaled, &g, 1, &te);
    cairo_scaled_font_extents(probeScaled, &fe);
    g_object_unref(probe);
    const double advance10 = te.x_advance > 0 ? te.x_advance : 6;
    const double height10 = fe.height > 0 ? fe.height : 12;
    const double columns = static_cast<double>(std::max<std::int64_t>(settings.Columns, 1));
    const double lines = static_cast<double>(std::max<std::int64_t>(settings.Lines, 1));
    double size = kMaxSize;
    size = std::min(size, 10 * (width - 2 * kMargin) / (columns * advance10));
    size = std::min(size, 10 * (height - 2 * kMargin) / (lines * height10));
    size = std::max(size, 0.5);

    s.Font = LoadFont(pango, size, false);
    s.BoldFont = LoadFont(pango, size, true);
    if (!s.Font) {
        Fail("No monospace font was found (DejaVu Sans Mono).");
        return;
    }
    s.Scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(s.Font));
    s.BoldScaled = s.BoldFont ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(s.BoldFont)) : s.Scaled;
    s.Hb = pango_font_get_hb_font(s.Font);
    PangoFontDescription* described = pango_font_describe(s.Font);
    s.Family = pango_font_description_get_family(described) ? pango_font_description_get_family(described) : "";
    pango_font_description_free(described);
    s.Size = size;
    s.Advance = advance10 * size / 10;
    s.LineHeight = height10 * size / 10;
    s.Ascent = (fe.ascent > 0 ? fe.ascent : 9) * size / 10;
    s.UnderlineY = 0.12 * size;
    s.UnderlineWidth = 0.06 * size;
    PangoFontDescription* desc = pango_font_describe(s.Font);
    pango_layout_set_font_description(s.Layout, desc);
    pango_font_description_free(desc);
}

TPdfRenderer::~TPdfRenderer() = default;

void TPdfRenderer::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

std::string TPdfRenderer::FontName() const {
    char size[32];
    std::snprintf(size, sizeof size, " %.1f", state_->Size);
    return state_->Family + size;
}

void TPdfRenderer::Chapter(std::string_view titleUtf8) { state_->Chapters.emplace_back(titleUtf8); }

void TPdfRenderer::Label(std::string_view labelUtf8) {
    state_->Label = std::string(labelUtf8);
    state_->Labelled = true;
}

void TPdfRenderer::BeginPage() {
    TState& s = *state_;
    s.PageOpen = true;
    s.Row = 0;
    ++pages_;
    const std::string target = "page=" + std::to_string(pages_);
    for (const std::string& title : s.Chapters)
        cairo_pdf_surface_add_outline(s.Surface, CAIRO_PDF_OUTLINE_ROOT, title.c_str(), target.c_str(),
                                      static_cast<cairo_pdf_outline_flags_t>(0));
    s.Chapters.clear();
    if (s.Labelled && !s.Label.empty()) cairo_pdf_surface_set_page_label(s.Surface, s.Label.c_str());
    s.Labelled = false;
}

void TPdfRenderer::EndPage() {
    TState& s = *state_;
    if (!s.Cells.empty() || s.AfterCr || s.Backspace) EndLine();
    cairo_set_source_rgb(s.Cr, 0, 0, 0);
    if (!s.Regular.empty()) {
        cairo_set_scaled_font(s.Cr, s.Scaled);
        cairo_show_glyphs(s.Cr, s.Regular.data(), static_cast<int>(s.Regular.size()));
    }
    if (!s.Bold.empty()) {
        cairo_set_scaled_font(s.Cr, s.BoldScaled);
        cairo_show_glyphs(s.Cr, s.Bold.data(), static_cast<int>(s.Bold.size()));
    }
    if (!s.Underlines.empty()) {
        for (std::size_t i = 0; i + 1 < s.Underlines.size(); i += 2)
            cairo_rectangle(s.Cr, s.Underlines[i], s.Underlines[i + 1], s.Advance, s.UnderlineWidth);
        cairo_fill(s.Cr);
    }
    s.Regular.clear();
    s.Bold.clear();
    s.Underlines.clear();
    cairo_show_page(s.Cr);
    s.PageOpen = false;
}

void TPdfRenderer::EndLine() {
    TState& s = *state_;
    if (s.AfterCr) s.Cells.push_back({Cp437Glyph('\r'), 0});
    if (s.Backspace) s.Cells.push_back({Cp437Glyph('\b'), 0});
    s.AfterCr = s.Backspace = false;
    const double baseline = kMargin + s.Ascent + static_cast<double>(s.Row) * s.LineHeight;
    ++s.Row;
    const std::size_t n = s.Cells.size();
    if (n == 0) return;
    // Which cells go straight to their column; the others are shaped in runs.
    std::vector<bool> shaped(n, false);
    bool anyShaped = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t cp = s.Cells[i].Cp;
        if (!Simple(cp) || (cp != ' ' && s.Glyph(cp) == 0)) shaped[i] = anyShaped = true;
        if (Width(cp) == 0 && i > 0) shaped[i - 1] = shaped[i] = anyShaped = true;
    }
    double column = 0;
    for (std::size_t i = 0; i < n;) {
        if (!shaped[i]) {
            const TCell& cell = s.Cells[i];
            const double x = kMargin + column * s.Advance;
            if (cell.Cp != ' ') {
                cairo_glyph_t g{s.Glyph(cell.Cp), x, baseline};
                ((cell.Attr & kBold) ? s.Bold : s.Regular).push_back(g);
            }
            if (cell.Attr & kUnderline) {
                s.Underlines.push_back(x);
                s.Underlines.push_back(baseline + s.UnderlineY);
            }
            column += 1;
            ++i;
            continue;
        }
        // A run to shape: up to the next simple character that is not a space between two shaped ones.
        std::size_t end = i;
        double columns = 0;
        for (;;) {
            while (end < n && shaped[end]) columns += Width(s.Cells[end++].Cp);
            std::size_t next = end;
            while (next < n && !shaped[next] && s.Cells[next].Cp == ' ') ++next;
            if (next == end || next >= n || !shaped[next]) break;
            columns += static_cast<double>(next - end);
            end = next;
        }
        s.Text.clear();
        for (std::size_t k = i; k < end; ++k) AppendUtf8(s.Text, s.Cells[k].Cp);
        pango_layout_set_text(s.Layout, s.Text.data(), static_cast<int>(s.Text.size()));
        cairo_move_to(s.Cr, kMargin + column * s.Advance, baseline);
        pango_cairo_show_layout_line(s.Cr, pango_layout_get_line_readonly(s.Layout, 0));
        column += columns;
        i = end;
    }
    s.Cells.clear();
}

void TPdfRenderer::Feed(std::string_view bytes) {
    if (!Ok()) return;
    TState& s = *state_;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        if (!s.PageOpen) BeginPage();
        const unsigned char c = static_cast<unsigned char>(*p);
        if (s.AfterCr) {
            if (c == '\n') {
                s.AfterCr = false;
                ++p;
                EndLine();
                continue;
            }
            s.AfterCr = false;
            s.Cells.push_back({Cp437Glyph('\r'), 0});
        }
        if (c == '\r') {
            s.AfterCr = true;
            ++p;
            continue;
        }
        if (c == '\f') {
            ++p;
            EndPage();
            continue;
        }
        if (c == '\b' && !s.Cells.empty() && !s.Backspace) {
            s.Backspace = true;
            ++p;
            continue;
        }
        char32_t cp;
        if (encoding_ == TPdfEncoding::Utf8 && c >= 0x80) {
            s.Utf8Pending.push_back(static_cast<char>(c));
            ++p;
            int length = DecodeUtf8Char(s.Utf8Pending, cp);
            if (length == 0 && s.Utf8Pending.size() < 4) continue;
            if (length <= 0) cp = kReplacement;
            s.Utf8Pending.clear();
        } else {
            cp = c < 0x20 || c >= 0x7F ? Cp437Glyph(c) : c;
            if (encoding_ == TPdfEncoding::Utf8 && c == 0x7F) cp = Cp437Glyph(c);
            ++p;
        }
        if (s.Backspace) {
            // Overstrike: the same character twice is bold, an underscore with a character underlines it.
            s.Backspace = false;
            TCell& last = s.Cells.back();
            if (last.Cp == cp) {
                last.Attr |= kBold;
            } else if (last.Cp == '_') {
                last.Cp = cp;
                last.Attr |= kUnderline;
            } else if (cp == '_') {
                last.Attr |= kUnderline;
            } else {
                last.Cp = cp;
            }
            continue;
        }
        s.Cells.push_back({cp, 0});
    }
}

bool TPdfRenderer::Finish() {
    TState& s = *state_;
    if (!s.Surface) return false;
    if (Ok() && s.PageOpen) EndPage();
    if (s.Cr) {
        cairo_destroy(s.Cr);
        s.Cr = nullptr;
    }
    if (s.Layout) {
        g_object_unref(s.Layout);
        s.Layout = nullptr;
    }
    cairo_surface_finish(s.Surface);
    if (s.WriteFailed) Fail("The PDF file could not be written.");
    if (cairo_surface_status(s.Surface) != CAIRO_STATUS_SUCCESS)
        Fail(std::string("The PDF could not be made: ") + cairo_status_to_string(cairo_surface_status(s.Surface)) +
             ".");
    return Ok();
}

}  // namespace lecterna
