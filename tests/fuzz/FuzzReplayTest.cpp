#include "FuzzInputs.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the bytes the program holds; GCC ships no
// header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

TBytes ReadFile(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The files of one folder under fuzz/, by name.
std::map<std::string, TBytes> Inputs(const std::string& Folder)
{
    std::map<std::string, TBytes> Files;
    const fs::path Dir = fs::path(JETTORA_FUZZ_DIR) / Folder;
    if (fs::is_directory(Dir))
        for (const auto& Entry : fs::directory_iterator(Dir))
            if (Entry.is_regular_file())
                Files[Entry.path().filename().string()] = ReadFile(Entry.path());
    return Files;
}

// The program's own picture and layout, the fuzzers' first seeds.
TBytes Resource(const char* Name)
{
    return ReadFile(fs::path(JETTORA_FUZZ_DIR) / ".." / "resources" / Name);
}

TFuzzResult Jpeg(const TBytes& Bytes)
{
    return DecodeAndDrawJpeg(Bytes.data(), Bytes.size());
}

TFuzzResult Layout(const TBytes& Bytes)
{
    return ParseAndReadLayout(Bytes.data(), Bytes.size());
}

TFuzzResult Formatted(const TBytes& Bytes)
{
    return FormatNumbers(Bytes.data(), Bytes.size());
}

} // namespace

// The same promises the fuzzers check on every input. Under the sanitizer
// build a memory or arithmetic fault fails the test as it failed the fuzzer.
TEST(FuzzReplay, EveryKeptPictureAndLayoutKeepsTheLayersPromises)
{
    for (const char* Folder : { "corpus/jpeg", "regressions/jpeg" })
        for (const auto& [Name, Bytes] : Inputs(Folder))
            EXPECT_EQ(Jpeg(Bytes).Fault, "") << Folder << "/" << Name;
    for (const char* Folder : { "corpus/layout", "regressions/layout" })
        for (const auto& [Name, Bytes] : Inputs(Folder))
            EXPECT_EQ(Layout(Bytes).Fault, "") << Folder << "/" << Name;
    for (const char* Folder : { "corpus/format", "regressions/format" })
        for (const auto& [Name, Bytes] : Inputs(Folder))
            EXPECT_EQ(Formatted(Bytes).Fault, "") << Folder << "/" << Name;
    EXPECT_GE(Inputs("corpus/format").size(), 3u);
    EXPECT_GE(Inputs("corpus/jpeg").size(), 3u);
    EXPECT_GE(Inputs("corpus/layout").size(), 3u);
    EXPECT_GE(Inputs("regressions/layout").size(), 8u);
}

// The seeds lead the fuzzers deep only if whole ones get through and cut ones
// do not: a harness that turned everything away would fuzz nothing.
TEST(FuzzReplay, WholeSeedsAreReadAndCutOnesRejected)
{
    for (const auto& [Name, Bytes, Accepted] : { std::tuple { "fountain.jpg", Resource("fountain.jpg"), true },
             { "tiny.jpg", Inputs("corpus/jpeg").at("tiny.jpg"), true },
             { "fountain-header-only.jpg", Inputs("corpus/jpeg").at("fountain-header-only.jpg"), false },
             { "fountain-cut-mid-scan.jpg", Inputs("corpus/jpeg").at("fountain-cut-mid-scan.jpg"), false },
             { "tiny-cut.jpg", Inputs("corpus/jpeg").at("tiny-cut.jpg"), false }, { "no bytes", TBytes {}, false } }) {
        TFuzzResult Result = Jpeg(Bytes);
        EXPECT_EQ(Result.Accepted, Accepted) << Name;
        EXPECT_EQ(Result.Fault, "") << Name;
    }
    EXPECT_TRUE(Layout(Resource("UMainForm.dfm")).Accepted)
        << "the program's own layout is read, shown and painted";
    auto Layouts = Inputs("corpus/layout");
    EXPECT_TRUE(Layout(Layouts.at("small-form.dfm")).Accepted);
    EXPECT_FALSE(Layout(Layouts.at("UMainForm-cut.dfm")).Accepted);
    EXPECT_FALSE(Layout(Layouts.at("bad-value.dfm")).Accepted);
    EXPECT_FALSE(Layout({}).Accepted);
    for (const auto& [Name, Bytes] : Inputs("corpus/format"))
        EXPECT_TRUE(Formatted(Bytes).Accepted) << Name;
}

// Places, sizes, font heights and pen widths at the ends of the integer
// range once overflowed the layer's arithmetic, and deep enough nesting its
// stack; the reader now turns them away.
TEST(FuzzReplay, LayoutsThatOnceFailedAreTurnedAway)
{
    auto Found = Inputs("regressions/layout");
    for (const char* Name : { "shape-left-at-int-max.dfm", "button-top-at-int-max.dfm", "button-width-at-int-min.dfm",
             "form-width-at-int-min.dfm", "font-height-at-int-min.dfm", "font-height-a-billion.dfm",
             "objects-nested-12000-deep.dfm", "shape-pen-width-at-int-min.dfm" }) {
        ASSERT_EQ(Found.count(Name), 1u) << Name;
        TFuzzResult Result = Layout(Found.at(Name));
        EXPECT_FALSE(Result.Accepted) << Name;
        EXPECT_EQ(Result.Fault, "") << Name;
    }
    // Deeper than any stack, for the build whose frames are small.
    std::string Deep = "object Form1: TForm1\n";
    for (int I = 0; I < 1000000; ++I)
        Deep += "object a:b\n";
    EXPECT_FALSE(Layout(TBytes(Deep.begin(), Deep.end())).Accepted);
}

// A precision of 128 once divided by zero, one of 40 showed wrong digits, the
// most negative numerator or denominator overflowed, and a width past the
// integer range wrapped; each is now shown exactly or refused.
TEST(FuzzReplay, FormatsThatOnceFailedAreExactOrRefused)
{
    auto Found = Inputs("regressions/format");
    for (const auto& [Name, Accepted] : { std::pair { "precision-128.bin", true }, { "one-third-at-40.bin", true },
             { "int64-min-over-one.bin", true }, { "int64-min-below.bin", true },
             { "width-99999999999.bin", false } }) {
        ASSERT_EQ(Found.count(Name), 1u) << Name;
        TFuzzResult Result = Formatted(Found.at(Name));
        EXPECT_EQ(Result.Accepted, Accepted) << Name;
        EXPECT_EQ(Result.Fault, "") << Name;
    }
}

// A layout read, shown and painted again and again leaves the memory held as
// it was: nothing of one input stays for the next, the pixmaps a style keeps
// for the text box's scroll bar among them (the box is moved here into the
// part that is painted). Only the sanitizer build can count what is held.
TEST(FuzzReplay, ALayoutReadAgainAndAgainHoldsNoMoreMemory)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counting the memory held takes the sanitizer build";
#else
    const TBytes Shipped = Resource("UMainForm.dfm");
    std::string Text(Shipped.begin(), Shipped.end());
    const std::size_t Left = Text.find("Left = 656", Text.find("object Memo1"));
    ASSERT_NE(Left, std::string::npos);
    Text.replace(Left, 10, "Left = 312");
    const TBytes Moved(Text.begin(), Text.end());
    for (int I = 0; I < 20; ++I)
        ASSERT_EQ(Layout(Moved).Fault, "");
    const std::size_t Before = __sanitizer_get_current_allocated_bytes();
    for (int I = 0; I < 200; ++I)
        Layout(Moved);
    const std::size_t After = __sanitizer_get_current_allocated_bytes();
    // Qt may fill a cache of its own once along the way (some 30 KB); the
    // style's pixmaps took 2 KB more at every reading.
    EXPECT_LT(After, Before + 128 * 1024) << "200 more readings hold " << (After - Before) << " bytes more";
#endif
}
