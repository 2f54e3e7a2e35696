// The picture of a layout (res/layout_picture.h): a table of configurations drawn as SVG, PNG and PDF
// in both languages; the SVG read back holds every assigned key's words, the PNG has its size at each
// scale, the PDF its pages and embedded fonts. With ZELVIK_PICTURE_SAMPLES=DIR the files stay in DIR
// to be looked at (pdftoppm renders the PDFs).
#include "model/layout_words.h"
#include "model/texts.h"
#include "res/layout_picture.h"
#include "tests/model/model_test_support.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Kind and code are all this sets; the cell's other fields stay as they are, so it suits kinds
// that need no list of steps. Slot and layer go straight into the table as indexes, so the caller
// keeps them in range.
void single(Configuration& model, int slot, int layer, AssignmentKind kind, int32_t code) {
    model.keys[slot][layer].kind = kind;
    model.keys[slot][layer].code = code;
}

// Builds the items of a macro: a press, then, if asked for, its delay and its release. steps(2,
// true, false) gives "A Down", "<10 ms>", "B Down", "<11 ms>". The length is presses times one
// plus the number of flags set, and after 26 presses the letters start again at A.
std::vector<std::string> steps(int presses, bool delays, bool releases) {
    std::vector<std::string> items;
    for (int i = 0; i < presses; ++i) {
        const std::string key(1, static_cast<char>('A' + i % 26));
        items.push_back(key + " Down");
        if (delays) items.push_back("<" + std::to_string(10 + i) + " ms>");
        if (releases) items.push_back(key + " UP");
    }
    return items;
}

// Every kind on both layers, with a named macro and emulation.
void everyKind(Configuration& m) {
    ItemList copy;
    for (const char* item : {"Left CONTROL Down", "C Down", "C UP", "Left CONTROL UP"}) copy.appendRaw(item, ItemList());
    // The steps go into the list before it is stored under its name, and the key below gets the
    // same items, so the key's macro matches the named one.
    m.predefinedMacros.appendRaw("Copy", copy);
    test::assignSequence(m, 2, 0, KindMacro, copy.items(), 3);
    test::assignSequence(m, 3, 0, KindEmulation, {"H", "E", "L", "L", "O"});
    test::assignSequence(m, 58, 0, KindCombo, {"Left CONTROL", "C"});
    test::assignSequence(m, 59, 1, KindCombo, {"Left CONTROL", "Left Alt", "DEL"});
    single(m, 43, 0, KindSingle, KeyLayout::hardwareCode(44));
    single(m, 4, 0, KindMultimedia, 111);
    single(m, 5, 1, KindMouse, 199);
    single(m, 71, 0, KindFunction, 156);
    single(m, 75, 1, KindFunction, 148);
    single(m, 76, 1, KindPower, 77);
}

// A macro of 64 steps with their delays, one of 254 at the automatic interval.
void longMacros(Configuration& m) {
    // 32 presses with a delay after each make 64 items; below, 127 presses with a release after
    // each make 254.
    test::assignSequence(m, 6, 0, KindMacro, steps(32, true, false), 2);
    test::assignSequence(m, 7, 1, KindMacro, steps(127, false, true), 1, true);
}

// Names longer than any key cap, in Chinese too.
void longNames(Configuration& m) {
    ItemList macro;
    for (const char* item : {"A Down", "A UP"}) macro.appendRaw(item, ItemList());
    m.predefinedMacros.appendRaw("复制当前窗口中的全部内容并粘贴到另一个窗口", macro);
    // The key holds the steps of the macro just named, which ties it to a name too long for its
    // cap.
    test::assignSequence(m, 44, 0, KindMacro, macro.items());
    test::assignSequence(m, 54, 0, KindCombo, {"Left CONTROL", "Left SHIFT", "Left Alt", "ESC", "F12"});
    single(m, 10, 1, KindFunction, 137); // Area 1 colour
    single(m, 11, 1, KindMultimedia, 125);
}

// The name goes into the file names and the test's name; fill is run on a fresh Configuration.
struct Sample {
    const char* name;
    std::function<void(Configuration&)> fill;
};

// The last sample assigns nothing, which is what brings the test to the text for an empty layout.
const Sample kSamples[] = {
    {"every-kind", everyKind},
    {"long-macros", longMacros},
    {"long-names", longNames},
    {"empty", [](Configuration&) {}},
};

// Words on a cap or in the legend may be broken over several lines. With all whitespace gone from
// both sides, a comparison does not depend on where a line ends.
std::string without(const QString& text) {
    QString s = text;
    s.remove(QRegularExpression("\\s"));
    return s.toStdString();
}

// Gives the expected words the same treatment as the text read from the SVG; stripping one side
// alone would make texts of several words miss.
std::string withoutBlanks(std::string_view text) { return without(QString::fromUtf8(text.data(), qsizetype(text.size()))); }

// Every text of an SVG, in document order, without blanks.
std::string svgText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty text, in which the searches for words then fail.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QString all;
    while (!xml.atEnd()) {
        // readElementText reads on to the closing tag and joins the text of child elements. The
        // texts follow one another without a separator, so a search can run across neighbouring
        // elements.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
            all += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // atEnd() is also true after a parse error, so the loop ends early on a malformed file; this
    // check tells that apart from a complete reading.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return without(all);
}

// Returns what the command writes to its standard output, read in pieces of up to 512 bytes until
// fread gives 0. The exit status is dropped, so a command that could not run shows as an empty
// text.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Both tools have to be found: the shell's && gives status 0 only then.
bool havePoppler() { return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1") == 0; }

// The parameter pairs a sample with a language, and each pair is a test with its own SetUp and
// TearDown.
class LayoutPictureFiles : public ::testing::TestWithParam<std::tuple<Sample, std::string_view>> {
protected:
    void SetUp() override {
        if (const char* keep = std::getenv("ZELVIK_PICTURE_SAMPLES")) {
            dir_ = keep;
            keep_ = true;
        } else {
            // The process number keeps test processes that run at the same time out of each
            // other's folder.
            dir_ = fs::temp_directory_path() / ("zelvik-picture-test-" + std::to_string(getpid()));
        }
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A folder named by the environment variable stays with all it holds; the temporary one
        // goes with its files.
        if (!keep_) fs::remove_all(dir_);
    }
    QString path(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }

    fs::path dir_;
    bool keep_ = false;
};

// One picture object is written in the three formats, once light and once dark. The text read back
// from the SVG also serves the PDF checks at the end, so the SVG part has to come first.
TEST_P(LayoutPictureFiles, DrawnInEachFormat) {
    const auto& [sample, language] = GetParam();
    Configuration model;
    sample.fill(model);
    // Sample, language, look and scale all go into the file name, so that no file overwrites
    // another when they are kept in one folder: "long-names", the language, "dark" and "2x.png",
    // joined by dots.
    const std::string base = std::string(sample.name) + "." + std::string(language);
    for (bool dark : {false, true}) {
        res::LayoutPictureOptions options;
        options.language = std::string(language);
        options.dark = dark;
        options.title = QString::fromStdString(base + ".pro");
        const res::LayoutPicture picture(model, options);
        const std::string name = base + (dark ? ".dark" : "");

        // SVG: text stays text; every assigned key's words are on its cap, or its number is and the
        // legend holds what it does; a macro's and an emulation's steps are in the legend.
        const QString svg = path(name + ".svg");
        // An empty message means that the file was written. ASSERT ends the test here, because the
        // lines below read the file.
        ASSERT_EQ(res::writeLayoutPicture(picture, svg, res::PictureFormat::Svg).english, "");
        const std::string text = svgText(svg);
        // Counted over both layers, for the check of the empty layout after the loops.
        int assigned = 0;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            for (const KeyWords& key : layerWords(model, layer, language)) {
                if (!key.assigned()) continue;
                ++assigned;
                const std::string where = key.label + " layer " + std::to_string(layer);
                const KeyOnLayer place = key.key;
                if (picture.wordsFit(place)) {
                    // The picture may choose one of the shorter wordings to fit a cap, so the full
                    // words or any of those will do.
                    bool found = text.find(withoutBlanks(key.words)) != std::string::npos;
                    for (const std::string& shorter : key.shorterWords) found |= text.find(withoutBlanks(shorter)) != std::string::npos;
                    EXPECT_TRUE(found) << where << ": " << key.words;
                } else {
                    // Legend numbers start at 1; 0 stands for a key without an entry.
                    EXPECT_GT(picture.legendNumber(place), 0) << where;
                    EXPECT_NE(text.find(withoutBlanks(key.legendText)), std::string::npos) << where;
                }
                // Not tied to the branch above: a key with steps has its legend entry even when
                // its words fit on the cap. Heading, text and details are searched as one string,
                // so they have to follow one another in the SVG in this order.
                if (key.hasSteps) {
                    EXPECT_NE(text.find(withoutBlanks(key.legendHeading + key.legendText + key.legendDetails)),
                              std::string::npos)
                        << where;
                }
            }
        }
        // Compares two truths, so it fails both when an empty layout lacks the text and when a
        // layout with assigned keys shows it.
        EXPECT_EQ(assigned == 0, text.find(withoutBlanks(texts::layoutPicture::kNothingAssigned.in(language))) !=
                                     std::string::npos);

        // PNG at scale 1 and 2: the picture's size in pixels, on its ground.
        for (int scale : {1, 2}) {
            const QString png = path(name + "." + std::to_string(scale) + "x.png");
            ASSERT_EQ(res::writeLayoutPicture(picture, png, res::PictureFormat::Png, {.pngScale = qreal(scale)}).english, "");
            const QImage image(png);
            // A fractional size is rounded up after scaling, not before: a width of 100.5 would
            // give 101 pixels at scale 1 and 201 at scale 2.
            EXPECT_EQ(image.width(), static_cast<int>(std::ceil(picture.size().width() * scale)));
            EXPECT_EQ(image.height(), static_cast<int>(std::ceil(picture.size().height() * scale)));
            // A pixel near the corner lies on the ground, clear of the drawing. Its grey value
            // runs from 0 to 255, and above 128 counts as the light look.
            EXPECT_EQ(qGray(image.pixel(2, 2)) > 128, !dark);
        }

        // PDF: a page per layer and the legend's; every font embedded, one for Chinese where it holds any.
        const QString pdf = path(name + ".pdf");
        ASSERT_EQ(res::writeLayoutPicture(picture, pdf, res::PictureFormat::Pdf).english, "");
        // The PDF checks stand last in the loop, so without the tools this goes on to the dark
        // picture, and the other formats are still tested.
        if (!havePoppler()) continue;
        const std::string info = output("pdfinfo '" + pdf.toStdString() + "'");
        // The run of blanks is pdfinfo's own column padding and has to match exactly.
        EXPECT_NE(info.find("Pages:           " +
                            std::to_string(picture.pageCount(res::picturePageLayout(res::PaperSize::A4)))),
                  std::string::npos)
            << info;
        // No paper was given when writing, so this also holds the default to A4.
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        // pdffonts prints two heading lines first; tail starts at the third, which leaves one line
        // per font.
        const std::string fonts = output("pdffonts '" + pdf.toStdString() + "' | tail -n +3");
        EXPECT_FALSE(fonts.empty());
        std::istringstream lines(fonts);
        for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        const QString shown = QString::fromStdString(text);
        // The CJK blocks of Unicode start at 0x2E80. Punctuation such as the ellipsis, 0x2026,
        // lies below and does not count as Chinese.
        const bool chinese = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
        // Holds in both directions: the Chinese font is there when the picture has such
        // characters, and is left out when it has none.
        EXPECT_EQ(fonts.find("WenQuanYi") != std::string::npos, chinese) << fonts;
    }
}

// Four samples in two languages make eight tests.
INSTANTIATE_TEST_SUITE_P(Samples, LayoutPictureFiles,
                         ::testing::Combine(::testing::ValuesIn(kSamples),
                                            ::testing::Values(kLanguageEnglish, kLanguageChinese)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                std::string(std::get<1>(info.param));
                             for (char& c : name) {
                                 // GoogleTest takes letters, digits and underscores in a test's
                                 // name, so "every-kind" becomes "every_kind". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(LayoutPicture, WordsThatDoNotFitBecomeANumberIntoTheLegend) {
    Configuration model;
    // The two fillers and the line after them use different slots (10, 11, 44 and 54, then 6 and
    // 7, then 4), so none overwrites another's key.
    longNames(model);
    longMacros(model);
    single(model, 4, 0, KindMultimedia, 111); // Play/Pause fits
    const res::LayoutPicture picture(model, {});
    EXPECT_TRUE(picture.wordsFit({4, 0}));
    EXPECT_EQ(picture.legendNumber({4, 0}), 0);
    // Layer 1 first, in slot order: the 64-step macro (F5, the first of its keys fit, its steps do
    // not), the long name (S) and the five keys of Enter; then layer 2: the 254-step macro (F6).
    EXPECT_TRUE(picture.wordsFit({6, 0}));
    EXPECT_EQ(picture.legendNumber({6, 0}), 1);
    EXPECT_FALSE(picture.wordsFit({44, 0}));
    EXPECT_EQ(picture.legendNumber({44, 0}), 2);
    // Whether the five keys fit depends on how wide the font draws them, so both outcomes are
    // accepted: no entry, or the next number, 3.
    EXPECT_EQ(picture.legendNumber({54, 0}), picture.wordsFit({54, 0}) ? 0 : 3);
    // Numbers run from 1 without gaps, so the last one equals the count. Slots 10 and 11 of this
    // layer come later in the order, so the line also requires that they take no entry.
    EXPECT_EQ(picture.legendNumber({7, 1}), picture.legendEntries());
    // The unassigned keys show their own label, and need no entry.
    EXPECT_TRUE(picture.wordsFit({1, 0}));
    EXPECT_EQ(picture.legendNumber({1, 0}), 0);
}

// Four keys give two entries: three with the same nine items and loop count share one, and the
// fourth differs in its loop count alone.
TEST(LayoutPicture, KeysThatDoTheSameShareALegendEntry) {
    Configuration model;
    for (const KeyOnLayer key : {KeyOnLayer{2, 0}, KeyOnLayer{30, 0}, KeyOnLayer{2, 1}})
        test::assignSequence(model, key.slot, key.layer, KindMacro, steps(3, true, true));
    test::assignSequence(model, 3, 0, KindMacro, steps(3, true, true), 2); // another loop count
    const res::LayoutPicture picture(model, {});
    EXPECT_EQ(picture.legendEntries(), 2);
    // An entry has the number of the first key that uses it. Slot 2 opens entry 1 and slot 3 entry
    // 2; slot 30 and the second layer's slot 2 come later and go back to 1.
    EXPECT_EQ(picture.legendNumber({2, 0}), 1);
    EXPECT_EQ(picture.legendNumber({3, 0}), 2);
    EXPECT_EQ(picture.legendNumber({30, 0}), 1);
    EXPECT_EQ(picture.legendNumber({2, 1}), 1);
    const fs::path svg = fs::temp_directory_path() / ("zelvik-picture-shared-" + std::to_string(getpid()) + ".svg");
    ASSERT_EQ(res::writeLayoutPicture(picture, QString::fromStdString(svg.string()), res::PictureFormat::Svg).english, "");
    // The shared entry's heading names its three keys, in the order of the numbering, before the
    // kind.
    EXPECT_NE(svgText(QString::fromStdString(svg.string())).find(withoutBlanks("F1, LevelUp; W, LevelUp; F1, LevelDn: Macro")),
              std::string::npos);
    // The check above is an EXPECT, so the file is removed even when the words are missing.
    fs::remove(svg);
}

TEST(LayoutPicture, OneLayerAlone) {
    Configuration model;
    everyKind(model);
    res::LayoutPictureOptions both;
    res::LayoutPictureOptions lower;
    // One flag per layer, in index order: here layer index 1 alone is drawn.
    lower.layers = {false, true};
    const res::LayoutPicture all(model, both), second(model, lower);
    EXPECT_EQ(second.legendNumber({2, 0}), 0) << "layer 1 is not drawn";
    // The macro and the emulation of everyKind lie on the first layer, so their entries go with
    // it.
    EXPECT_LT(second.legendEntries(), all.legendEntries());
    EXPECT_LT(second.size().height(), all.size().height());
    EXPECT_EQ(second.pageCount(res::picturePageLayout(res::PaperSize::Letter)), 1) << "layer 2 has no legend";
    // Two pages for the layers and one for the legend.
    EXPECT_EQ(all.pageCount(res::picturePageLayout(res::PaperSize::A4)), 3);
    res::LayoutPictureOptions none;
    none.layers = {false, false};
    EXPECT_EQ(res::LayoutPicture(model, none).size(), all.size()) << "no layer chosen draws both";
}

TEST(LayoutPicture, FormatsByNameAndAFailedWriteLeavesTheFile) {
    // The suffix is compared without regard to case, and a name without a dot has none, even if it
    // reads "pdf".
    EXPECT_EQ(res::pictureFormatOf("a/b.SVG"), res::PictureFormat::Svg);
    EXPECT_EQ(res::pictureFormatOf("b.png"), res::PictureFormat::Png);
    EXPECT_EQ(res::pictureFormatOf("b.Pdf"), res::PictureFormat::Pdf);
    EXPECT_EQ(res::pictureFormatOf("b.jpg"), std::nullopt);
    EXPECT_EQ(res::pictureFormatOf("pdf"), std::nullopt);

    const res::LayoutPicture picture(Configuration(), {});
    const TextByLanguage why = res::writeLayoutPicture(picture, "/nonexistent-folder/a.svg", res::PictureFormat::Svg);
    // The message names the folder rather than the file, and ends with the system's reason in the
    // same language.
    EXPECT_EQ(why.english, "Cannot create a file in the folder \"/nonexistent-folder\": No such file or directory");
    EXPECT_EQ(why.chinese, "无法在文件夹“/nonexistent-folder”中创建文件：没有那个文件或目录");
    const fs::path dir = fs::temp_directory_path() / ("zelvik-picture-ro-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path kept = dir / "kept.png";
    { std::FILE* f = std::fopen(kept.c_str(), "w"); std::fputs("old", f); std::fclose(f); }
    // Only the folder loses its write permission, not kept.png. A writer that overwrote the file
    // in place would succeed, so the failure expected below shows that it has to create a file in
    // the folder first.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(dir.c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_NE(res::writeLayoutPicture(picture, QString::fromStdString(kept.string()), res::PictureFormat::Png).english, "");
        // The three bytes of "old" are still there.
        EXPECT_EQ(fs::file_size(kept), 3u);
    }
    // The permission has to come back first, or remove_all could not delete the file in the
    // folder.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
}

} // namespace
} // namespace zelvik
