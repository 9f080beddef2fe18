// Choosing where pages go in the program: the queue list from a real CUPS scheduler of our own (its
// queues in the Queue drop-down, the default marked, a job to it arriving whole), and the Print Options
// destinations end to end with a stand-in "lp" on PATH and a print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/print_fixture.h"
#include "cups_fixture.h"
#include "print/spooler_queues.h"

namespace lecterna {
namespace {

using testing::CupsPrinting;
using testing::ReadFile;
using testing::SpooledForm;
using testing::TEnvScope;

// Each row feeds in the names, one to a line, and the line about the default; no scheduler is
// involved. The German row shows that the default is found without the English words, and a
// default missing from the list is dropped. Of the six lines in the row of bad names only "ok" is
// left, and only once: "-d" would read as an option, and the others hold a space, a slash or
// nothing.
TEST(SpoolerQueues, ParsedFromWhatLpstatSays) {
    struct {
        const char* name;
        const char* names;
        const char* defaultLine;
        std::vector<std::string> queues;
        const char* defaultQueue;
    } rows[] = {
        {"two and a default", "office\nlab\n", "system default destination: lab\n", {"office", "lab"}, "lab"},
        {"another language", "office\n", "Standardziel des Systems: office\n", {"office"}, "office"},
        {"no default", "office\n", "no system default destination\n", {"office"}, ""},
        {"default not listed", "office\n", "system default destination: gone\n", {"office"}, ""},
        {"names that cannot be passed on dropped", "ok\n-d\na b\nx/y\n\nok\n", "", {"ok"}, ""},
        {"nothing", "", "", {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSpoolerQueues queues = ParseSpoolerQueues(row.names, row.defaultLine);
        EXPECT_EQ(queues.Names, row.queues);
        EXPECT_EQ(queues.Default, row.defaultQueue);
    }
    TEnvScope path("PATH", "/nonexistent");
    EXPECT_TRUE(ListSpoolerQueues().Names.empty());  // no lpstat: no list, no fuss
}

TEST_F(CupsPrinting, QueueListComesFromTheSchedulerWithItsDefaultMarked) {
    const std::string ppd = std::string(LECTERNA_TEST_DATA) + "/passthrough.ppd";
    // A fatal failure inside the fixture's AddQueue ends only that function; the wrapper ends the
    // test too.
    ASSERT_NO_FATAL_FAILURE(AddQueue("office", ppd));
    ASSERT_NO_FATAL_FAILURE(AddQueue("lab", ppd));
    std::string why;
    // lab is the second queue made, so a default simply taken from the first one would show.
    ASSERT_TRUE(server_->SetDefault("lab", &why)) << why;
    TSpoolerQueues queues = ListSpoolerQueues();
    // Sorted because the order in which the scheduler lists its queues is not what is tested.
    std::sort(queues.Names.begin(), queues.Names.end());
    EXPECT_EQ(queues.Names, (std::vector<std::string>{"lab", "office"}));
    EXPECT_EQ(queues.Default, "lab");
}

class CupsDestinationTest : public CupsPrinting {
protected:
    void TearDown() override {
        // ui_ is still null when a test stops early. The book is closed while its application
        // lives, then the harness goes, and only then is the working folder put back.
        if (ui_ && ui_->Ok()) ui_->App().CloseBook();
        ui_.reset();
        ChDir(startDir_);
    }
    // Read while the fixture is built, before a test can open a book.
    std::string startDir_ = GetCurDir();
    std::unique_ptr<TPrintingHarness> ui_;
};

TEST_F(CupsDestinationTest, DefaultQueueChosenFromTheDropDownGetsTheBook) {
    const std::string ppd = std::string(LECTERNA_TEST_DATA) + "/passthrough.ppd";
    ASSERT_NO_FATAL_FAILURE(AddQueue("office", ppd));
    ASSERT_NO_FATAL_FAILURE(AddQueue("lab", ppd));
    std::string why;
    ASSERT_TRUE(server_->SetDefault("lab", &why)) << why;
    testing::TTempDir folder;
    folder.Write("ch1.txt", "first line\r\nsecond line\r\n");
    const std::string book = folder.Write("b.bk", "[BOOK]\r\nTitle=T\r\n[One]\r\nFILE=ch1.txt\r\n");
    ui_ = std::make_unique<TPrintingHarness>(std::vector<std::string>{"/b=" + book}, nullptr);
    ui_->Command(cmPrinterSetup);
    ui_->Then([&] {
        ui_->Key(kbAltS);
        ui_->Key(kbAltQ);
        ui_->Key(kbDown);  // the drop-down of the queues
        ui_->Then([&] {
            EXPECT_TRUE(ui_->Contains("lab (default)")) << ui_->Screen();
            EXPECT_TRUE(ui_->Contains("office")) << ui_->Screen();
            ui_->Key(kbUp);  // the list opens on its second entry
            ui_->Key(kbEnter);  // the first, the default
            ui_->Key(kbEnter);  // OK
        });
    });
    ui_->Run();
    EXPECT_EQ(ui_->App().Printing.Destination, "lp");
    ui_->Command(cmPrintAll);
    ui_->Run();
    const std::string printed = Printed("lab");
    EXPECT_NE(printed.find("second line"), std::string::npos) << server_->LogTail();
}

class DestinationDialogTest : public PrintTest {};

TEST_F(DestinationDialogTest, SpoolerQueueAndPrintFileChosenInPrintOptions) {
    TEnvScope path("PATH", folder.Path() + ":/usr/bin:/bin");
    testing::WriteFakeSpooler(folder, "echo 'request id is office-7 (1 file(s))'");
    const std::string book = WriteBook("Title=Guide\r\nPort=LPT1\r\n", {{"One", Lines("a", 80)}});
    Start({"/b=" + book});

    // The spooler with a queue typed in.
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbAltS);
        Ui().Key(kbAltQ);
        for (char c : std::string("office")) Ui().Key(static_cast<TKeyCode>(c));
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(App().Printing.Destination, "lp:office");
    Ui().Command(cmPrintAll);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("2 pages sent to lp:office (request id office-7).")) << Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    const std::vector<std::string> args = testing::Lines(ReadFile(folder / "args"));
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "-d");
    EXPECT_EQ(args[1], "office");
    EXPECT_EQ(ReadFile(folder / "input"), SpooledForm(BookBytes()));
    EXPECT_NE(ReadFile(book).find("Port=lp:office\r\n"), std::string::npos);

    // Then a print file, typed as a path: printed there, and the book keeps its queue.
    const std::string out = folder / "pages.prn";
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("(\xE2\x80\xA2) Spooler")) << Ui().Screen();
        Ui().Key(kbAltF);
        Ui().Key(kbAltA);
        for (char c : out) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
        Ui().Key(kbEnter);
    });
    Ui().Run();
    Ui().Command(cmPrintAll);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("2 pages printed to " + out + ".")) << Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(ReadFile(out), BookBytes());
    EXPECT_NE(ReadFile(book).find("Port=lp:office\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(book).find("pages.prn"), std::string::npos);
}

TEST_F(DestinationDialogTest, BrowseChoosesANewPrintFileAndSelectsFile) {
    const std::string book = WriteBook("Title=Guide\r\n", {{"One", Lines("a", 5)}});
    Start({"/b=" + book});
    folder.Write("prints/old.prn", "");
    const std::string out = folder / "new.prn";
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbAltA);
        for (char c : folder / "prints/x") Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
        Ui().Key(kbAltW);  // Browse...
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Print File ")) << Ui().Screen();
            EXPECT_TRUE(Ui().Contains("old.prn")) << Ui().Screen();  // the folder of the path typed
            for (char c : out) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
            Ui().Key(kbEnter);
            Ui().Then([&] {
                EXPECT_TRUE(Ui().Contains("(\xE2\x80\xA2) File")) << Ui().Screen();
                Ui().Key(kbEnter);
            });
        });
    });
    Ui().Run();
    EXPECT_EQ(App().Printing.Destination, out);
}

}  // namespace
}  // namespace lecterna
