// Every colour pair of the application's palette reads on the terminals the program runs in: each text
// at least 4.5:1 against its background (3:1 where only bold keeps a bright text apart), in xterm's,
// VTE's and the linux console's default palettes and on 256-colour terminals, and the looks that must
// differ (an active frame from an inactive one, a hot letter from its item) differ.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "terminal/colour_contrast.h"
#include "terminal/colour_map.h"
#include "tui/palette.h"

namespace lecterna {
namespace {

constexpr int kDarkGrey = 8;  // what cannot be chosen: meant to recede

std::set<std::uint8_t> PaletteAttributes() {
    std::set<std::uint8_t> attrs;
    for (char c : AppColorPalette()) attrs.insert(static_cast<std::uint8_t>(c));
    return attrs;
}

std::string Hex(std::uint8_t attr) {
    std::ostringstream s;
    s << std::hex << int{attr};
    return s.str();
}

// How a terminal colour (bold or not) shows in palette p: bold brightens the eight plain colours in
// xterm and the console, not in VTE.
TRgb Shown(const TPalette16& p, short colour, bool bold) {
    if (bold && colour < 8 && &p != &VtePalette()) return p[static_cast<std::size_t>(colour + 8)];
    return p[static_cast<std::size_t>(colour)];
}

TEST(PaletteContrast, EveryTextReadsInEveryDefaultPalette) {
    const TColourPlan plans[] = {PlanColours(true, 8, 64), PlanColours(true, 16, 256)};
    for (std::uint8_t attr : PaletteAttributes()) {
        SCOPED_TRACE(Hex(attr));
        if ((attr & 0x0F) == kDarkGrey) continue;
        for (const TColourPlan& plan : plans) {
            const TAttrLook look = LookOfAttr(attr, plan);
            for (const TPalette16* p : {&XtermPalette(), &VtePalette(), &ConsolePalette()}) {
                const double ratio =
                    ContrastRatio(Shown(*p, look.fg, look.bold), (*p)[static_cast<std::size_t>(look.bg)]);
                EXPECT_GE(ratio, look.bold ? kBoldContrast : kTextContrast)
                    << plan.Colours() << " colours, fg " << look.fg << (look.bold ? " bold" : "") << " bg " << look.bg;
            }
        }
        const TAttrLook look = LookOfAttr(attr, PlanColours(true, 256, 65536));
        EXPECT_GE(ContrastRatio(Rgb256(look.fg), Rgb256(look.bg)), kTextContrast)
            << "256 colours, fg " << look.fg << " bg " << look.bg;
    }
}

TEST(PaletteContrast, LooksThatMustDifferDiffer) {
    struct TPair {
        const char* name;
        std::uint8_t a, b;
        bool everywhere;  // false: only where 256 colours leave room for it
    } pairs[] = {
        {"blue window: active and inactive frame", 0x1F, 0x17, true},
        {"gray window and dialog: active and inactive frame", 0x7F, 0x70, true},
        {"menu: hot letter and item", 0x74, 0x70, true},
        {"dialog: hot letter and label", 0x7E, 0x70, true},
        {"dialog: selected label and label", 0x7F, 0x70, true},
        {"menu: selected item's hot letter", 0x24, 0x20, false},
        {"button: hot letter and text", 0x2E, 0x20, false},
        {"cyan window: active and inactive frame", 0x3F, 0x37, false},
        {"cluster: hot letter and item", 0x3E, 0x30, true},
        {"cluster: selected and item", 0x3F, 0x30, false},
    };
    const TColourPlan plans[] = {PlanColours(true, 8, 64), PlanColours(true, 16, 256), PlanColours(true, 256, 65536)};
    for (const TPair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        for (const TColourPlan& plan : plans) {
            if (!pair.everywhere && plan.mode != TColourMode::TwoFiftySix) continue;
            const TAttrLook a = LookOfAttr(pair.a, plan), b = LookOfAttr(pair.b, plan);
            EXPECT_TRUE(a.fg != b.fg || a.bold != b.bold) << plan.Colours() << " colours";
        }
    }
}

// The ratio itself, at its known points.
TEST(PaletteContrast, RatioOfKnownColours) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({255, 255, 0}, {229, 229, 229}), 1.17, 0.01);  // the hot letters that were
    EXPECT_EQ(Rgb256(16), (TRgb{0, 0, 0}));
    EXPECT_EQ(Rgb256(231), (TRgb{255, 255, 255}));
    EXPECT_EQ(Rgb256(244), (TRgb{128, 128, 128}));
}

}  // namespace
}  // namespace lecterna
