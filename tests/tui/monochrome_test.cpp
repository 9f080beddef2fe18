// A terminal without colours: the program takes the black and white palette from the driver.
#include <gtest/gtest.h>

#include "terminal/memory_driver.h"
#include "tui/application.h"

namespace lecterna {
namespace {

TEST(Monochrome, FollowsTheDriver) {
    for (bool colours : {true, false}) {
        SCOPED_TRACE(colours ? "colours" : "no colours");
        TMemoryDriver driver(80, 25);
        driver.SetColours(colours);
        std::unique_ptr<TApplication> app = TApplication::Init(driver);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->Monochrome, !colours);
        app->RunUntilIdle();
        EXPECT_EQ(driver.Attr(0, 1), colours ? 0x71 : 0x07);  // the desktop pattern
    }
}

}  // namespace
}  // namespace lecterna
