// The configuration as JSON: .pro -> JSON -> .pro byte for byte, and strict refusals named by path.
#include "model/function_catalogue.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Builds the settings document in memory and returns its bytes without touching disk. Comparing
// two results therefore compares whatever the settings file would store, views included.
std::string settingsBytes(const Configuration& configuration, const ConfigurationViews& views) {
    XmlDocument doc;
    buildSettingsDocument(configuration, views, doc);
    return doc.fileBytes();
}

// The common starting point: imports write into a configuration reset this way, so keys and
// colours the JSON leaves out can be checked against it, and a refused import must still equal it.
Configuration cleared() {
    Configuration m;
    m.resetToDefaults();
    return m;
}

// Makes predictable macro rows. With delays, each odd row is a wait of ten times its index, so
// steps(6, true) gives "A Down", "<10 ms>", "A UP", "<30 ms>", "A Down", "<50 ms>". Without delays
// the rows run in pairs: two "A Down", then two "A UP".
std::vector<std::string> steps(int count, bool withDelays) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        if (withDelays && i % 2 == 1) {
            rows.push_back("<" + std::to_string(10 * i) + " ms>");
        } else {
            rows.push_back(i % 4 < 2 ? "A Down" : "A UP");
        }
    }
    return rows;
}

// Every kind, long sequences, long and Chinese names, views scrolled (everythingViews), values only
// a damaged file gives: what the tests' configurations hold.
Configuration everything() {
    // The first index of keys is the slot and the second is the layer counted from 0, so
    // keys[5][1] is what the JSON calls slot 5, layer 2.
    Configuration m = cleared();
    test::assignSequence(m, 2, 0, KindMacro, steps(64, true), 3);
    test::assignSequence(m, 3, 1, KindMacro, steps(254, false), 1, true);
    test::assignSequence(m, 4, 0, KindCombo, {"Left CONTROL", "C"});
    test::assignSequence(m, 5, 1, KindEmulation, {"H", "I"});
    m.keys[5][1].sequence.setDelay(250);
    const std::pair<AssignmentKind, int32_t> codes[] = {
        {KindSingle, 4}, {KindMultimedia, 205}, {KindMouse, 130}, {KindFunction, 77}, {KindPower, 81}};
    // The five pairs land in slots 10 to 14, clear of the slots assigned above and below.
    int slot = 10;
    for (const auto& [kind, code] : codes) {
        m.keys[slot][1].kind = kind;
        // The slot advances only here, in the second statement, so that a kind and its code go to
        // the same key.
        m.keys[slot++][1].code = code;
    }
    // The casts put 12 and -1 in as raw kinds. The JSON has to carry such numbers through
    // unchanged rather than refuse or normalise them.
    m.keys[20][0].kind = static_cast<AssignmentKind>(12);
    m.keys[20][1].kind = static_cast<AssignmentKind>(-1);
    m.keys[21][0].light = 7;
    m.keys[21][1].light = LightRedGreen;
    m.keys[22][0].code = -7;
    m.keys[88][0].kind = KindSingle; // a slot without a label
    ItemList macro;
    // Each row is appended together with a list of its own, empty here. The finished macro then
    // becomes the own list of a predefined row, which gives two levels of nesting.
    for (const std::string& row : steps(6, true)) macro.appendRaw(row, ItemList());
    macro.setCycles(300);
    // The name mixes length, a three-byte and a four-byte UTF-8 character, and the characters XML
    // or JSON must escape. The space after each character also ends its last hex escape.
    m.predefinedMacros.appendRaw(std::string(300, 'M') + " \xE5\xAE\x8F \xF0\x9F\x98\x80 & <\"'>", macro);
    // A row with no text still counts as a row, so it must not vanish on the way through.
    m.predefinedMacros.appendRaw("", ItemList());
    m.predefinedCombos.appendRaw("Ctrl+C", ItemList());
    m.predefinedEmulations.setDelay(-5);
    m.areaColour[2] = {255, 0, 1};
    // The colour parts are -1, 300 and the largest 32-bit integer: outside 0..255 but within the
    // field, so the import must keep them.
    m.areaColour[3] = {-1, 300, 2147483647};
    return m;
}

// Views that fit the shape of everything(): two predefined macros, the first with six rows, and
// one predefined combination. The trees of children follow the rows by index, so adding or
// removing rows there means changing the counts here.
ConfigurationViews everythingViews() {
    ConfigurationViews v;
    ListViewTree macro(9);
    macro.children.assign(6, ListViewTree(9));
    macro.children[2].view.start = 4; // a row's own list scrolled: the row is written as an object
    v.predefinedMacros.children = {macro, ListViewTree(9)};
    // The three numbers are size, start and cursor, in the order the JSON view object names them;
    // here the cursor is -1.
    v.predefinedMacros.view = {9, 1, -1};
    v.predefinedCombos.children = {ListViewTree(6)};
    v.sequences[2][0].view = {9, 55, 8};
    v.sequences[4][0].view = {6, 0, 1};
    return v;
}

// The bytes a configuration is saved as, and the bytes after it went through JSON.
void expectRoundTrip(const Configuration& read, const ConfigurationViews& views, const std::string& name) {
    const std::string json = configurationToJson(read, views);
    Configuration back = cleared();
    ConfigurationViews backViews;
    const JsonImportResult imported = configurationFromJson(json, back, backViews);
    // A fatal assertion in a helper leaves only the helper, so a failed import skips the two
    // comparisons below while the calling test goes on with its next configuration.
    ASSERT_TRUE(imported.ok()) << name << ": " << imported.message();
    EXPECT_EQ(settingsBytes(back, backViews), settingsBytes(read, views)) << name;
    // Exporting the imported copy again must give the same text, which also shows differences the
    // settings file would not record.
    EXPECT_EQ(configurationToJson(back, backViews), json) << name;
}

TEST(SettingsJson, ConfigurationsRoundTripByteForByte) {
    expectRoundTrip(cleared(), ConfigurationViews(), "cleared");
    expectRoundTrip(everything(), everythingViews(), "everything");
    // The settings file of each is what it was before JSON.
    Configuration back = cleared();
    ConfigurationViews backViews;
    ASSERT_TRUE(configurationFromJson(configurationToJson(everything(), everythingViews()), back, backViews).ok());
    // Compares the objects directly as well, since two equal files could both lack a value that
    // the writer leaves out.
    EXPECT_EQ(back, everything());
    EXPECT_EQ(backViews.predefinedMacros, everythingViews().predefinedMacros);
    EXPECT_EQ(backViews.sequences[2][0].view, (ListView{9, 55, 8}));
}

TEST(SettingsJson, EverySettingsFileOfTheTestsAndCorporaRoundTrips) {
    const char* data = std::getenv("ZELVIK_TEST_DATA");
    ASSERT_NE(data, nullptr);
    // Goes two levels up from the data folder, for example from root/tests/data to root. A
    // trailing slash in the variable would use up one of the two steps.
    const fs::path root = fs::path(data).parent_path().parent_path();
    int files = 0;
    for (const fs::path& folder : {root / "tests" / "data", root / "fuzz" / "corpus"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            Configuration read = cleared();
            ConfigurationViews views;
            // Every corpus file, also those no settings file: whatever the reader made of it.
            XmlDocument doc;
            // Files that do not load as XML are skipped and not counted.
            if (!doc.loadFile(entry.path())) continue;
            readSettingsDocument(read, views, doc);
            expectRoundTrip(read, views, entry.path().string());
            ++files;
        }
    }
    // Keeps the test from passing without having checked much: at least eleven files must have
    // gone through the round trip.
    EXPECT_GT(files, 10);
}

TEST(SettingsJson, KindsLightsAndCodesAreNamed) {
    Configuration m = cleared();
    m.keys[2][1].kind = KindMacro;
    m.keys[2][1].light = LightRedGreen;
    m.keys[3][0].kind = KindSingle;
    m.keys[3][0].light = LightNotSet;
    // The code is looked up in the catalogue instead of written as a number, so the name "A"
    // expected below stays tied to the catalogue's own entry.
    m.keys[3][0].code = functionCatalogue().hwCodeByVk['A'];
    const std::string json = configurationToJson(m, ConfigurationViews());
    // The raw strings match the output's member order, line breaks and indentation exactly.
    // Re-indenting them, or changing how the JSON is laid out, breaks the search.
    EXPECT_NE(json.find(R"("label": "F1",
      "slot": 2,
      "layer": 2,
      "kind": "macro",
      "light": "redGreen")"),
              std::string::npos);
    // The raw string is split so that the number from the catalogue can be put in; codeName is
    // expected right after it.
    EXPECT_NE(json.find(R"("kind": "single",
      "light": "none",
      "code": )" + std::to_string(m.keys[3][0].code) + R"(,
      "codeName": "A")"),
              std::string::npos);
}

// A small valid text; each case changes one part of it.
constexpr std::string_view kValid = R"({"format": "zelvik-configuration", "version": 1,
 "keys": [{"label": "F1", "layer": 2, "kind": "macro", "light": "red",
           "sequence": {"items": ["A Down", {"text": "Copy", "list": {"items": ["C"], "loopCount": 2}}], "loopCount": 3,
                        "automaticInterval": true, "delay": 40, "view": {"size": 6, "start": 1, "cursor": 2}}},
          {"slot": 30, "layer": 1, "kind": "single", "codeName": "A"}],
 "backlight": [{"area": 2, "red": 1, "green": 2, "blue": 3}],
 "predefined": {"combinations": {"items": []}, "macros": {"items": ["M"]}, "emulations": {"items": []}}})";

// Reads kValid and checks where its parts land. The first key is found by its label and the second
// by its slot, and JSON layers 2 and 1 become indexes 1 and 0.
TEST(SettingsJson, AScriptMayNameKeysByLabelOrSlotAndCodesByName) {
    Configuration m = cleared();
    ConfigurationViews v;
    const JsonImportResult imported = configurationFromJson(kValid, m, v);
    ASSERT_TRUE(imported.ok()) << imported.message();
    const KeyAssignment& f1 = m.keys[2][1];
    EXPECT_EQ(f1.kind, KindMacro);
    EXPECT_EQ(f1.light, LightRed);
    // An item may be a plain string or an object. The object's "text" becomes the row, and its
    // "list" becomes that row's child list, checked next.
    EXPECT_EQ(f1.sequence.items(), (std::vector<std::string>{"A Down", "Copy"}));
    EXPECT_EQ(f1.sequence.child(1).items(), std::vector<std::string>{"C"});
    EXPECT_EQ(f1.sequence.child(1).cycles(), 2);
    EXPECT_EQ(v.sequences[2][1].children[0], ListViewTree(6)); // an item's own list takes its list's view size
    EXPECT_EQ(f1.sequence.cycles(), 3);
    EXPECT_TRUE(f1.sequence.autoInterval());
    EXPECT_EQ(f1.sequence.delay(), 40);
    EXPECT_EQ(v.sequences[2][1].view, (ListView{6, 1, 2}));
    EXPECT_EQ(m.keys[30][0].kind, KindSingle);
    EXPECT_EQ(m.keys[30][0].code, functionCatalogue().hwCodeByVk['A']);
    EXPECT_EQ(m.areaColour[2], (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(m.areaColour[1], kDefaultAreaColours[1]); // not given: as cleared
    // A key the text does not mention keeps its cleared assignment.
    EXPECT_EQ(m.keys[3][0], cleared().keys[3][0]);
    EXPECT_EQ(m.predefinedMacros.items(), std::vector<std::string>{"M"});
}

// Ties the documentation to the importer: the example must import without a problem, and the
// values below repeat what it contains, so an edit to those parts needs the same edit here.
TEST(SettingsJson, TheDocumentedExampleIsTaken) {
    const char* data = std::getenv("ZELVIK_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const fs::path example = fs::path(data).parent_path().parent_path() / "docs" / "configuration.example.json";
    // Opened as binary so that the bytes reach the importer without newline translation.
    std::ifstream in(example, std::ios::binary);
    ASSERT_TRUE(in) << example;
    // The extra parentheses around the first argument stop this line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Configuration m = cleared();
    ConfigurationViews v;
    const JsonImportResult r = configurationFromJson(text, m, v);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(m.keys[3][0].kind, KindMacro);
    EXPECT_EQ(m.keys[3][0].sequence.cycles(), 2);
    EXPECT_EQ(m.keys[5][1].code, functionCatalogue().hwCodeByVk['A']);
    EXPECT_EQ(m.predefinedMacros.child(0).count(), 5);
}

TEST(SettingsJson, AnyFaultRefusesTheWholeTextNamingItsPath) {
    struct Case {
        std::string_view from, to; // the change to kValid
        // The path must match exactly, while the problem need only occur somewhere in the English
        // message.
        std::string path, problem;
        // When a row leaves this out it is empty, and searching for an empty string succeeds at
        // position 0, so the Chinese check passes for that row.
        std::string chinese = {}; // the problem in Chinese, where the row checks it
    };
    // Each row breaks one rule. The number limits are tested one step outside: 2147483648 and
    // -2147483649 for a 32-bit field, slot 109 for 1..108. Moving the second key to slot 2, layer
    // 2 is a duplicate because the label F1 already names that key.
    const Case cases[] = {
        {"\"version\": 1,", "\"version\": 1,,", "$.version", "syntax error", "语法有误：parse error"},
        {"\"version\": 1,", "\"version\": 1, \"version\": 1,", "$.version", "given twice"},
        {"\"area\": 2, \"red\": 1", "\"area\": 2, \"red\": 1, \"red\": 1", "$.backlight[0].red", "given twice"},
        {"\"version\": 1", "\"version\": 2", "$.version", "version 2"},
        {"\"version\": 1,", "", "$", "lacks the member \"version\""},
        {"\"format\": \"zelvik-configuration\"", "\"format\": \"other\"", "$.format", "is not"},
        {"\"kind\": \"macro\"", "\"kind\": \"macr\"", "$.keys[0].kind", "unknown kind \"macr\"",
         "kind 的值 \"macr\" 未知（可为 "},
        {"\"light\": \"red\"", "\"light\": \"blue\"", "$.keys[0].light", "unknown light"},
        {"\"light\": \"red\"", "\"light\": \"red\", \"colour\": 1", "$.keys[0]", "unknown member \"colour\""},
        {"\"label\": \"F1\"", "\"label\": \"F99\"", "$.keys[0].label", "no key has the label"},
        {"\"label\": \"F1\"", "\"label\": \"F1\", \"slot\": 3", "$.keys[0].label", "not the label of slot 3"},
        {"\"slot\": 30", "\"slot\": 109", "$.keys[1].slot", "109 is not one of 1..108", "109 不在 1..108 之中"},
        {"\"slot\": 30, \"layer\": 1", "\"slot\": 2, \"layer\": 2", "$.keys[1]", "given twice"},
        {"\"layer\": 2", "\"layer\": 0", "$.keys[0].layer", "1..2"},
        {"\"layer\": 2", "\"layer\": \"2\"", "$.keys[0].layer", "is a string, not a whole number", "是字符串，而不是整数"},
        {"\"codeName\": \"A\"", "\"codeName\": \"Nothing\"", "$.keys[1].codeName", "no code has the name"},
        {"\"codeName\": \"A\"", "\"codeName\": \"A\", \"code\": 5", "$.keys[1].codeName", "not the name of code 5",
         "\"A\" 不是代码 5 的名称（"},
        {"\"loopCount\": 3", "\"loopCount\": 2147483648", "$.keys[0].sequence.loopCount", "beyond the settings file's field"},
        {"\"loopCount\": 3", "\"loopCount\": -2147483649", "$.keys[0].sequence.loopCount", "beyond"},
        {"\"delay\": 40", "\"delay\": 40.5", "$.keys[0].sequence.delay", "not a whole number"},
        {"\"delay\": 40", "\"delay\": 1e999", "$.keys[0].sequence.delay", "number overflow"},
        {"\"automaticInterval\": true", "\"automaticInterval\": 1", "$.keys[0].sequence.automaticInterval", "not true or false"},
        {"\"loopCount\": 2}", "\"loopCount\": 2, \"items\": 5}", "$.keys[0].sequence.items[1].list.items", "given twice"},
        {"\"items\": [\"C\"]", "\"items\": [null]", "$.keys[0].sequence.items[1].list.items[0]", "null, not a string"},
        {"\"cursor\": 2", "\"cursor\": 2, \"end\": 3", "$.keys[0].sequence.view", "unknown member \"end\""},
        {"\"area\": 2", "\"area\": 4", "$.backlight[0].area", "1..3"},
        {"\"macros\": {\"items\": [\"M\"]}", "\"macros\": [\"M\"]", "$.predefined.macros", "an array, not an object"},
        {"\"emulations\": {\"items\": []}", "\"emulations\": {}", "$.predefined.emulations", "lacks the member \"items\"",
         "缺少成员 \"items\""},
        {"\"M\"]}", "\"M\\uD800\"]}", "$.predefined.macros.items", "surrogate"},
        {"\"M\"]}", "\"M\xFF\"]}", "$.predefined.macros.items", "UTF-8"},
    };
    for (const Case& c : cases) {
        std::string text(kValid);
        // Only the first occurrence is changed, so a text that appears more than once in kValid,
        // such as "items", needs enough context in its row to hit the intended place.
        const size_t at = text.find(c.from);
        // Stops the test when kValid was edited and a row no longer matches; replacing at npos
        // would throw instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        Configuration m = cleared();
        ConfigurationViews v;
        // A mark set beforehand, so that an import which reset or partly filled the views before
        // refusing would show up in the comparison with before.
        v.predefinedMacros.view.start = 3;
        const ConfigurationViews before = v;
        const JsonImportResult r = configurationFromJson(text, m, v);
        EXPECT_EQ(r.path, c.path) << c.to << ": " << r.message();
        EXPECT_NE(r.problem.english.find(c.problem), std::string::npos) << c.to << ": " << r.message();
        EXPECT_NE(r.problem.chinese.find(c.chinese), std::string::npos) << c.to << ": " << r.message(kLanguageChinese);
        EXPECT_EQ(m, cleared()) << c.to; // nothing of it was taken
        EXPECT_EQ(v, before) << c.to;
    }
}

// Covers two limits: the depth of item lists in otherwise valid text, and the raw bracket depth at
// the parser.
TEST(SettingsJson, NestingBeyondTheSettingsFilesDepthIsRefused) {
    std::string list = R"({"items": []})";
    // Each pass wraps the list in one more, so the result is kMaxListDepth + 1 lists deep,
    // counting the outermost, which takes the place of the predefined macros.
    for (int depth = 0; depth < kMaxListDepth; ++depth) list = R"({"items": [{"text": "x", "list": )" + list + "}]}";
    std::string text(kValid);
    const std::string from = R"({"items": ["M"]})";
    text.replace(text.find(from), from.size(), list);
    Configuration m = cleared();
    ConfigurationViews v;
    const JsonImportResult r = configurationFromJson(text, m, v);
    EXPECT_NE(r.problem.english.find("deeper than"), std::string::npos) << r.message();
    // The keys and backlight ahead of the deep list are valid, yet none of them may have been
    // taken.
    EXPECT_EQ(m, cleared());
    // Arrays within arrays, far deeper, stop at the parser.
    const JsonImportResult deep = configurationFromJson(std::string(100000, '[') + std::string(100000, ']'), m, v);
    // The brackets balance, so depth is the fault reported, with wording of its own that differs
    // from the list limit's above.
    EXPECT_NE(deep.problem.english.find("nested deeper than"), std::string::npos) << deep.message();
}

} // namespace
} // namespace zelvik
