// The words the picture of the layout writes on each key and in its legend, in both languages.
#include "model/layout_words.h"

#include "model/texts.h"
#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zelvik {
namespace {

// Sets only the kind and the code and leaves the key's sequence as it is. The kind comes in as a
// plain number so that a case can store one outside the named kinds, such as 12.
void single(Configuration& model, int slot, int layer, int32_t kind, int32_t code) {
    model.keys[slot][layer].kind = static_cast<AssignmentKind>(kind);
    model.keys[slot][layer].code = code;
}

// A predefined macro "Copy" and an emulation "Hi"; F1 (slot 2) holds the macro's steps on layer 0.
Configuration withEntries() {
    Configuration model;
    ItemList copy;
    // A predefined entry is one item of the outer list: its text is the name, and its child list
    // holds the steps. Keys store steps without a name, so the cases below get “Copy” or “Hi” when
    // a key's steps equal those of an entry.
    for (const char* item : {"A Down", "<20 ms>", "A UP"}) copy.appendRaw(item, ItemList());
    model.predefinedMacros.appendRaw("Copy", copy);
    ItemList hi;
    for (const char* item : {"H", "I"}) hi.appendRaw(item, ItemList());
    model.predefinedEmulations.appendRaw("Hi", hi);
    return model;
}

// One key's setup and the words expected for it. Empty strings carry meaning here: an empty
// heading says that the key counts as not assigned, and empty details say that it has no steps to
// list.
struct Case {
    const char* name;
    // Runs on a model that already holds the entries of withEntries, so a sequence equal to one of
    // them takes on its name.
    std::function<void(Configuration&)> assign;
    int slot;
    int layer;
    std::string_view language;
    std::string words;   // on the key cap
    std::string heading; // the legend's heading, text and details
    std::string text;
    std::string details;
};

const Case kCases[] = {
    {"not set: the label", [](Configuration&) {}, 2, 0, kLanguageEnglish, "F1", "", "", ""},
    {"single key", [](Configuration& m) { single(m, 2, 0, KindSingle, KeyLayout::hardwareCode(43)); }, 2, 0,
     kLanguageEnglish, "A", "F1, LevelUp: Single", "A", ""},
    {"single modifier, short", [](Configuration& m) { single(m, 2, 1, KindSingle, KeyLayout::hardwareCode(67)); }, 2,
     1, kLanguageChinese, "Ctrl", "F1，下档键：单键", "Left CONTROL", ""},
    {"combination", [](Configuration& m) { test::assignSequence(m, 58, 0, KindCombo, {"Left CONTROL", "C"}); }, 58, 0,
     kLanguageEnglish, "Ctrl+C", "C, LevelUp: Combo", "Ctrl+C", ""},
    {"multimedia", [](Configuration& m) { single(m, 2, 0, KindMultimedia, 111); }, 2, 0, kLanguageEnglish,
     "Play/Pause", "F1, LevelUp: Multimedia", "Play/Pause", ""},
    {"multimedia in Chinese", [](Configuration& m) { single(m, 2, 0, KindMultimedia, 111); }, 2, 0, kLanguageChinese,
     "播放/暂停", "F1，上档键：多媒体键", "播放/暂停", ""},
    {"the layer key", [](Configuration& m) { single(m, 71, 1, KindFunction, 156); }, 71, 1, kLanguageEnglish, "FN",
     "Fn, LevelDn: Function", "level down combination key,Keys level up and down must be set to FN", ""},
    {"a function's short words", [](Configuration& m) { single(m, 75, 0, KindFunction, 148); }, 75, 0,
     kLanguageChinese, "全盘颜色", "PrtScreen，上档键：操控键", "全盘颜色调节", ""},
    {"mouse", [](Configuration& m) { single(m, 3, 0, KindMouse, 199); }, 3, 0, kLanguageEnglish, "Left Double Click",
     "F2, LevelUp: Mouse", "Left Double Click", ""},
    {"power", [](Configuration& m) { single(m, 3, 0, KindPower, 77); }, 3, 0, kLanguageEnglish, "Power",
     "F2, LevelUp: Power", "Power", ""},
    {"macro by its entry's name",
     [](Configuration& m) { test::assignSequence(m, 2, 0, KindMacro, {"A Down", "<20 ms>", "A UP"}, 2); }, 2, 0,
     kLanguageEnglish, "Copy", "F1, LevelUp: Macro “Copy”", "A down, 20 ms, A up", "loop count 2, recorded delays"},
    {"macro by its entry's name in Chinese",
     [](Configuration& m) { test::assignSequence(m, 2, 0, KindMacro, {"A Down", "<20 ms>", "A UP"}, 2); }, 2, 0,
     kLanguageChinese, "Copy", "F1，上档键：宏键“Copy”", "A 按下，20 ms，A 松开", "循环次数 2，录制的延时"},
    {"macro by its first keys, automatic interval",
     [](Configuration& m) {
         // These steps match no entry, so the cap is built from the keys that go down: Left
         // CONTROL and C give "Ctrl C", and the two releases add nothing.
         test::assignSequence(m, 4, 1, KindMacro,
                              {"Left CONTROL Down", "C Down", "C UP", "Left CONTROL UP"}, 1, true);
     },
     4, 1, kLanguageEnglish, "Ctrl C", "F3, LevelDn: Macro", "Ctrl down, C down, C up, Ctrl up",
     "loop count 1, automatic interval"},
    {"typed letters run together, the rest after an ellipsis",
     [](Configuration& m) {
         // The presses are H, E, L, L, O, SPACEBAR and W. Single letters join without a space, a
         // longer name is set apart by one, and W no longer fits, which gives "HELLO Space…". The
         // legend still lists all eight steps.
         test::assignSequence(m, 4, 0, KindMacro,
                              {"H Down", "H UP", "E Down", "L Down", "L Down", "O Down", "SPACEBAR Down", "W Down"});
     },
     4, 0, kLanguageEnglish, "HELLO Space…", "F3, LevelUp: Macro",
     "H down, H up, E down, L down, L down, O down, Space down, W down", "loop count 1, recorded delays"},
    {"emulation by its entry's name", [](Configuration& m) { test::assignSequence(m, 5, 0, KindEmulation, {"H", "I"}); },
     5, 0, kLanguageEnglish, "Hi", "F4, LevelUp: Emulation “Hi”", "H, I", "delay 30 ms"},
    {"emulation by its keys",
     [](Configuration& m) { test::assignSequence(m, 5, 0, KindEmulation, {"Left SHIFT", "A", "SPACEBAR"}); }, 5, 0,
     kLanguageChinese, "Shift A…", "F4，上档键：模拟击键", "Shift，A，Space", "延时 30 ms"},
    {"a kind from a damaged file", [](Configuration& m) { single(m, 2, 0, 12, 0); }, 2, 0, kLanguageEnglish, "12",
     "F1, LevelUp: 12", "12", ""},
};

class LayoutWordsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutWordsTest, KeyCapAndLegend) {
    const Case& c = GetParam();
    Configuration model = withEntries();
    // The assignment has to come before keyWords, which works out the words from the model as it
    // is at the call.
    c.assign(model);
    const KeyWords key = keyWords(model, {c.slot, c.layer}, c.language);
    EXPECT_EQ(key.words, c.words);
    EXPECT_EQ(key.legendHeading, c.heading);
    if (key.assigned()) {
        // The heading is also handed out in two parts, place and kind. Joined by the separator of
        // the same language they must give the whole heading, so the two forms cannot drift apart.
        const std::string separator(texts::layoutPicture::kLegendHeadingSeparator.in(c.language));
        EXPECT_EQ(key.legendPlace + separator + key.legendKind, c.heading);
    }
    EXPECT_EQ(key.legendText, c.text);
    EXPECT_EQ(key.legendDetails, c.details);
    EXPECT_EQ(key.assigned(), !c.heading.empty());
    EXPECT_EQ(key.hasSteps, !c.details.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, LayoutWordsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names and wants them
    // unique, so two case names must not differ in punctuation alone. The cast is needed because
    // isalnum is undefined for negative char values.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(LayoutWords, EveryDrawnKeyOfTheLayerInSlotOrder) {
    Configuration model;
    single(model, 87, 1, KindSingle, KeyLayout::hardwareCode(43)); // the right arrow gives A on layer 1
    const std::vector<KeyWords> keys = layerWords(model, 1, kLanguageEnglish);
    ASSERT_EQ(keys.size(), 104u); // 108 slots, four without a key
    EXPECT_EQ(keys.front().key.slot, 1);
    EXPECT_EQ(keys.back().key.slot, 108);
    int assigned = 0;
    for (const KeyWords& key : keys) {
        EXPECT_TRUE(KeyLayout::isDrawn(key.key.slot));
        EXPECT_EQ(key.key.layer, 1);
        assigned += key.assigned();
    }
    EXPECT_EQ(assigned, 1);
    // Slots 1 to 87 are all drawn, so up to there the index is the slot minus one. After the
    // undrawn slots 88 to 91 the distance is five: slot 108 stands at index 103.
    EXPECT_EQ(keys[86].key.slot, 87);
    EXPECT_EQ(keys[86].words, "A");
    // The assignment was made on layer 1 only, so on layer 0 the same key still shows its own
    // label.
    EXPECT_EQ(layerWords(model, 0, kLanguageEnglish)[86].words, "Right");
}

// On a layout the keys carry its caps, the legend names them by them; what a key does keeps the
// catalogue's names (a Single Y stays Y wherever it lies).
TEST(LayoutWords, LabelsComeFromTheLayoutsCaps) {
    Configuration model;
    single(model, 56, 0, KindSingle, KeyLayout::hardwareCode(34)); // the US Z sends the US Y
    test::assignSequence(model, 34, 0, KindMacro, {"Y Down", "Y UP"});
    KeyCaps german;
    // Caps are set by slot, whatever the key has been assigned to send. Slots 34 and 56 trade
    // their letters here, as on a German keyboard.
    german.set(34, {"Z", "", false, false});
    german.set(56, {"Y", "", false, false});
    german.set(25, {"ß", "?", false, false});
    EXPECT_FALSE(german.set(55, {"Umschalt", "", false, false})) << "role keys keep their labels";
    const std::vector<KeyWords> keys = layerWords(model, 0, kLanguageEnglish, german);
    // The result of find_if is dereferenced unchecked, so this may be asked only for drawn slots.
    // It returns a copy of the entry.
    const auto of = [&](int slot) { return *std::find_if(keys.begin(), keys.end(), [&](const KeyWords& k) { return k.key.slot == slot; }); };
    // Both characters of a cap appear in the label, joined by a space. Slot 25 has no assignment,
    // so its words are the same as its label.
    EXPECT_EQ(of(25).label, "ß ?");
    EXPECT_EQ(of(25).words, "ß ?");
    EXPECT_EQ(of(55).label, "Shift");
    EXPECT_EQ(of(56).label, "Y");
    // Label and words agree here for different reasons: the label comes from the German cap, the
    // words from the code sent, which is that of the US Y.
    EXPECT_EQ(of(56).words, "Y");
    EXPECT_EQ(of(34).legendPlace, "Z, LevelUp");
    EXPECT_EQ(of(34).legendText, "Y down, Y up");
    EXPECT_EQ(keyWords(model, {34, 0}, kLanguageEnglish).legendPlace, "Y, LevelUp") << "the program's own caps by default";
}

TEST(LayoutWords, FirstKeysComeShorterForSmallCaps) {
    Configuration model;
    test::assignSequence(model, 4, 0, KindEmulation, {"H", "E", "L", "L", "O"});
    // The forms run from longest to shortest, each with one key less, so a caller can take the
    // first that fits. Five keys give four forms, down to a single letter.
    EXPECT_EQ(keyWords(model, {4, 0}, kLanguageEnglish).shorterWords,
              (std::vector<std::string>{"HELL…", "HEL…", "HE…", "H…"}));
    // The delay is no key and takes no place in the words. Of the four presses two are shown,
    // which leaves one shorter form with Ctrl alone.
    test::assignSequence(model, 4, 0, KindMacro, {"Left CONTROL Down", "<9 ms>", "Left SHIFT Down", "ESC Down", "F1 Down"});
    const KeyWords macro = keyWords(model, {4, 0}, kLanguageEnglish);
    EXPECT_EQ(macro.words, "Ctrl Shift…");
    EXPECT_EQ(macro.shorterWords, (std::vector<std::string>{"Ctrl…"}));
    test::assignSequence(model, 4, 0, KindEmulation, {"H"});
    EXPECT_TRUE(keyWords(model, {4, 0}, kLanguageEnglish).shorterWords.empty());
    // The key itself is not touched. Adding its own steps as an entry is enough to turn its words
    // into the entry's name.
    model.predefinedEmulations.appendRaw("Hi", model.keys[4][0].sequence);
    EXPECT_TRUE(keyWords(model, {4, 0}, kLanguageEnglish).shorterWords.empty()) << "an entry's name is never cut";
}

TEST(LayoutWords, ShortKeyNames) {
    EXPECT_EQ(shortKeyName("Left CONTROL"), "Ctrl");
    EXPECT_EQ(shortKeyName("PAGE DOWN"), "PgDn");
    // The parentheses mark a keypad key in the catalogue's names. A name without a shorter form,
    // such as F5 or the empty one, comes back unchanged.
    EXPECT_EQ(shortKeyName("(7)"), "KP7");
    EXPECT_EQ(shortKeyName("F5"), "F5");
    EXPECT_EQ(shortKeyName(""), "");
}

} // namespace
} // namespace zelvik
