#include "tui/palette.h"

#include <array>

namespace lecterna {

namespace {

using Attr = unsigned char;

// The classic look: blue desktop pattern on light gray, light gray menus with red hot letters and a green
// bar, blue / cyan / gray windows, gray dialogs with green buttons and cyan clusters.
constexpr std::array<Attr, apSize> kColor = {
    0x71,  // background
    0x70, 0x74, 0x78, 0x20, 0x24, 0x28,  // menu
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F,  // blue window
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x3F,  // cyan window
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x7F,  // gray window
    // dialog: frame and bars, then static text, labels, buttons, clusters, input, history, lists, info
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F,  //
    0x70, 0x70, 0x7F, 0x7E,  //
    0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70,  //
    0x30, 0x3F, 0x3E, 0x38,  //
    0x1F, 0x2F, 0x1A,  //
    0x20, 0x72,  //
    0x30, 0x2F, 0x3E, 0x31,  //
    0x30,  //
    0x2F, 0x30,  // search hit, search mark
    0x1B, 0x70,  // link, selected link
};

// Black and white: normal 0x07, bright 0x0F, inverse 0x70, underline-like 0x01 where the colour look
// has a hot letter.
constexpr std::array<Attr, apSize> kMono = {
    0x07,  // background
    0x70, 0x7F, 0x70, 0x07, 0x0F, 0x07,  // menu
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F,  // blue window
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F,  // cyan window
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F,  // gray window
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x07, 0x0F,  //
    0x07, 0x07, 0x0F, 0x0F,  //
    0x70, 0x70, 0x7F, 0x07, 0x7F, 0x07,  //
    0x07, 0x70, 0x0F, 0x07,  //
    0x70, 0x0F, 0x07,  //
    0x70, 0x07,  //
    0x07, 0x70, 0x0F, 0x07,  //
    0x07,  //
    0x70, 0x0F,  // search hit (reverse), search mark (bright)
    0x0F, 0x70,  // link (bright), selected link (reverse)
};

template <std::size_t N>
TPalette View(const std::array<Attr, N>& a) {
    return TPalette(reinterpret_cast<const char*>(a.data()), a.size());
}

// A window palette is its kind's eight application entries in order, then the search marks and the links,
// which every kind shares.
template <int First, int Count>
constexpr std::array<Attr, Count> Run() {
    std::array<Attr, Count> a{};
    for (int i = 0; i < Count; ++i) a[i] = static_cast<Attr>(First + i);
    return a;
}

template <int First>
constexpr std::array<Attr, wcSize> WindowRun() {
    std::array<Attr, wcSize> a{};
    for (int i = 0; i < 8; ++i) a[i] = static_cast<Attr>(First + i);
    a[wcSearchHit - 1] = apSearchHit;
    a[wcSearchMark - 1] = apSearchMark;
    a[wcLink - 1] = apLink;
    a[wcLinkSelected - 1] = apLinkSelected;
    return a;
}

constexpr auto kBlue = WindowRun<apBlueWindow>();
constexpr auto kCyan = WindowRun<apCyanWindow>();
constexpr auto kGray = WindowRun<apGrayWindow>();
constexpr auto kDialog = Run<apDialog, dcSize>();

}  // namespace

TPalette AppColorPalette() { return View(kColor); }
TPalette AppMonoPalette() { return View(kMono); }
TPalette BlueWindowPalette() { return View(kBlue); }
TPalette CyanWindowPalette() { return View(kCyan); }
TPalette GrayWindowPalette() { return View(kGray); }
TPalette DialogPalette() { return View(kDialog); }

}  // namespace lecterna
