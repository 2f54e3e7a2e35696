// The settings file: exact bytes of the writer, the lenient reader, and the safety of the user's
// data when a file cannot be read or written.
#include "settings/settings_file.h"

#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Ends with its own line break, so it can be compared with the start of a written file and also be
// put directly before a root element built by a test.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A folder of its own for one test, removed with everything in it when the object goes out of
// scope, also when an ASSERT leaves the test early.
class TempDir {
public:
    TempDir() {
        // The process number keeps test programs running at the same time apart, and the counter
        // does so for several folders within one process.
        path_ = fs::temp_directory_path() /
                ("zelvik-settings-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // ReadOnlyFolder takes the write permission away, and without it the files inside could
        // not be removed. Both calls take an error code because an exception leaving a destructor
        // would end the program.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// Binary mode keeps CR LF as it is on every platform. A file that cannot be opened gives an empty
// string, so a comparison with expected bytes fails instead of the read.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The bytes are flushed when the stream closes at the end of the
// function, so a caller can read the file at once.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The same values, and the same views where `av` and `bv` are given.
void expectSameList(const ItemList& a, const ListViewTree* av, const ItemList& b, const ListViewTree* bv,
                    const std::string& where) {
    // A view tree mirrors its list with one child per item. The sizes are asserted first because
    // the loop below indexes the children by item number.
    if (av && bv) {
        EXPECT_EQ(av->view, bv->view) << where;
        ASSERT_EQ(av->children.size(), static_cast<size_t>(a.count())) << where;
        ASSERT_EQ(bv->children.size(), static_cast<size_t>(b.count())) << where;
    }
    EXPECT_EQ(a.cycles(), b.cycles()) << where;
    EXPECT_EQ(a.autoInterval(), b.autoInterval()) << where;
    EXPECT_EQ(a.delay(), b.delay()) << where;
    // A failed ASSERT leaves only this call, not the test, so the comparison goes on with the
    // caller's next list. It also keeps the loop from reading past the shorter list.
    ASSERT_EQ(a.count(), b.count()) << where;
    for (int32_t i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a.item(i), b.item(i)) << where << " item " << i;
        const size_t c = static_cast<size_t>(i);
        // The path grows with the depth, so "macros/0/2" in a message names the third step of the
        // first macro.
        expectSameList(a.child(i), av ? &av->children[c] : nullptr, b.child(i), bv ? &bv->children[c] : nullptr,
                       where + "/" + std::to_string(i));
    }
}

void expectSameConfiguration(const Configuration& a, const ConfigurationViews& av, const Configuration& b,
                             const ConfigurationViews& bv) {
    expectSameList(a.predefinedCombos, &av.predefinedCombos, b.predefinedCombos, &bv.predefinedCombos, "combos");
    expectSameList(a.predefinedMacros, &av.predefinedMacros, b.predefinedMacros, &bv.predefinedMacros, "macros");
    expectSameList(a.predefinedEmulations, &av.predefinedEmulations, b.predefinedEmulations, &bv.predefinedEmulations,
                   "emulations");
    EXPECT_EQ(a.areaColour, b.areaColour);
    // Starts at row 0, which belongs to no key, so a reader that wrote there by mistake would show
    // up too.
    for (int s = 0; s < KeyLayout::rowCount; ++s) {
        for (int l = 0; l < kLayerCount; ++l) {
            const KeyAssignment& x = a.keys[s][l];
            const KeyAssignment& y = b.keys[s][l];
            const std::string where = "key " + std::to_string(s) + "/" + std::to_string(l);
            EXPECT_EQ(x.light, y.light) << where;
            EXPECT_EQ(x.kind, y.kind) << where;
            EXPECT_EQ(x.code, y.code) << where;
            expectSameList(x.sequence, &av.sequences[s][l], y.sequence, &bv.sequences[s][l], where);
        }
    }
}

// The state that Clear leaves. It is also the expected value for whatever a file does not supply,
// which is why many tests compare against it.
Configuration cleared() {
    Configuration m;
    m.resetToDefaults();
    return m;
}

// A configuration that uses every feature of the format, and its views (sampleViews).
Configuration sample() {
    Configuration m = cleared();
    ItemList macro;
    for (const char* row : {"A Down", "<50 ms>", "A UP", "Ctrl Down", "<1000 ms>", "Ctrl UP"}) macro.appendRaw(row, ItemList());
    macro.setCycles(3);
    macro.setAutoInterval(true);
    // Holds all five characters that XML escapes, so both the writer's escaping and the reader's
    // decoding are needed to get the name back.
    m.predefinedMacros.appendRaw("Copy & paste <fast> \"now\" 'please'", macro);
    m.predefinedMacros.appendRaw("", ItemList());
    m.predefinedMacros.appendRaw("\xE5\xAE\x8F \xF0\x9F\x98\x80", ItemList()); // Chinese and beyond the BMP
    m.predefinedCombos.appendRaw("Ctrl+C", ItemList());
    // Sets the delay of the list of emulations itself, which has no items. The settings of an
    // empty list have to survive as well.
    m.predefinedEmulations.setDelay(-5);
    m.keys[30][0].kind = KindMacro;
    m.keys[30][0].sequence = macro;
    m.keys[31][1].kind = static_cast<AssignmentKind>(12); // only a damaged file gives this, but it must survive
    m.keys[31][1].code = -7;
    m.keys[108][1].light = LightRed;
    m.areaColour[2] = {255, 0, 1};
    return m;
}

// The sample's views as a window may leave them, odd ones too: a view start beyond the items, a
// negative cursor, a child list's view of another size than its parent's.
ConfigurationViews sampleViews() {
    ConfigurationViews v;
    ListViewTree macro(9);
    // The three numbers are the view's size, its start and its cursor.
    macro.view = {9, 1, 4};
    // Six children for the six steps of the sample macro. If a step is added there, this number
    // must follow, or expectSameList stops at the size check.
    macro.children.assign(6, ListViewTree(9));
    v.predefinedMacros.view = {9, 0, 2};
    v.predefinedMacros.children = {macro, ListViewTree(3), ListViewTree(9)};
    v.predefinedMacros.children[1].view = {3, 7, -1};
    v.predefinedCombos.children = {ListViewTree(6)};
    v.predefinedEmulations.view = {9, 12, -4};
    v.sequences[30][0] = macro;
    // The key shares the macro's steps but has a view of its own, so a mix-up between the entry's
    // view and the key's view would be noticed.
    v.sequences[30][0].view = {9, 0, 5};
    v.sequences[31][1].view = {0, -2, 99};
    return v;
}

TEST(SettingsFile, ClearedConfigurationRoundTripsByteForByte) {
    TempDir dir;
    const Configuration original = cleared();
    const ConfigurationViews originalViews;
    ASSERT_TRUE(writeSettingsFile(original, originalViews, dir / "a.pro").ok());
    const std::string bytes = readBytes(dir / "a.pro");

    // UTF-8 without mark, the declaration first, CR LF everywhere, nothing indented.
    ASSERT_EQ(bytes.rfind(kDeclaration + "<Zelvik>\r\n<PredefinedCombo>\r\n", 0), 0u);
    // The closing tag has 9 characters and CR LF adds 2, which makes 11.
    EXPECT_EQ(bytes.substr(bytes.size() - 11), "</Zelvik>\r\n");
    size_t keys = 0;
    for (size_t at = bytes.find("<KEY "); at != std::string::npos; at = bytes.find("<KEY ", at + 1)) ++keys;
    // 108 slots on 2 layers give 216. Row 0 is not written, and the undrawn slots are.
    EXPECT_EQ(keys, 216u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A line starts at the first byte or right after LF. Demanding '<' there rules out both
        // indentation and empty lines, since an empty line would start with CR.
        const bool lineStart = i == 0 || bytes[i - 1] == '\n';
        ASSERT_TRUE(bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) << "bare LF at " << i;
        ASSERT_TRUE(bytes[i] != '\r' || (i + 1 < bytes.size() && bytes[i + 1] == '\n')) << "bare CR at " << i;
        ASSERT_TRUE(!lineStart || bytes[i] == '<') << "indented or blank line at " << i;
    }
    // The exact layout of the sections and of one key.
    const std::string list6 = "<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\"/>\r\n";
    const std::string list9 = "<List SizeOfView=\"9\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\"/>\r\n";
    // The default view size depends on the place: 6 for the combinations, 9 for macros and
    // emulations, 0 for a key's own sequence.
    const std::string list0 = "<List SizeOfView=\"0\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\"/>\r\n";
    // Compares everything before key 1 on level 1 in one piece, so the order of sections and
    // attributes is fixed along with their values. The key's HWCode is 1 because a cleared key
    // sends its own code.
    EXPECT_EQ(bytes.substr(0, bytes.find("<KEY ID=\"1\" Level=\"1\"")),
              kDeclaration + "<Zelvik>\r\n<PredefinedCombo>\r\n" + list6 + "</PredefinedCombo>\r\n<PredefinedMacro>\r\n" +
                  list9 + "</PredefinedMacro>\r\n<PredefinedEmu>\r\n" + list9 +
                  "</PredefinedEmu>\r\n<BackgroundLightSettings>\r\n"
                  "<AREA ID=\"1\" Red=\"0\" Green=\"137\" Blue=\"225\"/>\r\n"
                  "<AREA ID=\"2\" Red=\"0\" Green=\"144\" Blue=\"73\"/>\r\n"
                  "<AREA ID=\"3\" Red=\"161\" Green=\"72\" Blue=\"117\"/>\r\n"
                  "</BackgroundLightSettings>\r\n<CurrentSettings>\r\n"
                  "<KEY ID=\"1\" Level=\"0\" Light=\"3\" Mode=\"0\" HWCode=\"1\">\r\n<ComboKey>\r\n" +
                  list0 + "</ComboKey>\r\n</KEY>\r\n");

    Configuration back = sample(); // whatever it held before is replaced
    ConfigurationViews backViews = sampleViews();
    ASSERT_TRUE(readSettingsFile(back, backViews, dir / "a.pro").ok());
    expectSameConfiguration(back, backViews, original, originalViews);
    // Writing what was read must give the same bytes. This catches a value that the comparison
    // above does not look at but the writer puts out.
    ASSERT_TRUE(writeSettingsFile(back, backViews, dir / "b.pro").ok());
    EXPECT_EQ(readBytes(dir / "b.pro"), bytes);
}

TEST(SettingsFile, EveryFeatureRoundTrips) {
    TempDir dir;
    const Configuration original = sample();
    const ConfigurationViews originalViews = sampleViews();
    ASSERT_TRUE(writeSettingsFile(original, originalViews, dir / "a.pro").ok());
    const std::string bytes = readBytes(dir / "a.pro");
    // Escaped text, an empty text, and an item whose child list has no items.
    EXPECT_NE(bytes.find("<x ID=\"0\" t1=\"Copy &amp; paste &lt;fast&gt; &quot;now&quot; &apos;please&apos;\">\r\n"),
              std::string::npos);
    // An item without children still gets a List element, because the element carries the view and
    // the playback settings, which would otherwise be lost.
    EXPECT_NE(bytes.find("<x ID=\"1\" t1=\"\">\r\n<List SizeOfView=\"3\" ViewStartAt=\"7\" CursorPos=\"-1\" "
                         "Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\"/>\r\n</x>\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("<List SizeOfView=\"0\" ViewStartAt=\"-2\" CursorPos=\"99\" "), std::string::npos);
    // Starts from a cleared model, so every value that matches the sample afterwards must have
    // come from the file.
    Configuration back = cleared();
    ConfigurationViews backViews;
    ASSERT_TRUE(readSettingsFile(back, backViews, dir / "a.pro").ok());
    expectSameConfiguration(back, backViews, original, originalViews);
    ASSERT_TRUE(writeSettingsFile(back, backViews, dir / "b.pro").ok());
    EXPECT_EQ(readBytes(dir / "b.pro"), bytes);
}

// Reading a document given as text; the model starts from the sample so that replaced values show.
struct ReadCase {
    const char* name;
    std::string body; // inside <Zelvik>
    // Gets the model and the views after the read. What the case's body did not supply must show
    // as cleared there, not as the sample's value.
    std::function<void(const Configuration&, const ConfigurationViews&)> check;
};

// Builds a List element by hand, self-closing when there are no items. The text is not escaped, so
// callers pass finished XML.
std::string list(const std::string& attributes, const std::string& items = "") {
    return items.empty() ? "<List " + attributes + "/>" : "<List " + attributes + ">" + items + "</List>";
}
// Size 4 differs from the built-in sizes 6, 9 and 0, so a view that took its size from the file
// can be told from a default one.
const std::string kPlain = "SizeOfView=\"4\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\"";
std::string section(const char* name, const std::string& content) {
    return std::string("<") + name + ">" + content + "</" + name + ">";
}
// Light, Mode and HWCode are fixed at 1, 2 and 3. A cleared key has kind 0, so a kind of 2 in a
// check means that this element was read.
std::string key(int id, int level, const std::string& content, const char* extra = "") {
    return "<KEY ID=\"" + std::to_string(id) + "\" Level=\"" + std::to_string(level) + "\" Light=\"1\" Mode=\"2\" HWCode=\"3\"" +
           extra + ">" + content + "</KEY>";
}

TEST(SettingsFile, ReadingIsLenientAndPlacesByNumber) {
    const Configuration clear = cleared();
    const ReadCase cases[] = {
        {"IDs 0 and 2 give three items",
         section("PredefinedCombo", list(kPlain, "<x ID=\"2\" t1=\"c\"/><x ID=\"0\" t1=\"a\"></x>")),
         [](const Configuration& m, const ConfigurationViews& v) {
             ASSERT_EQ(m.predefinedCombos.count(), 3);
             // The ID decides the place, not the order in the file: "c" comes first but goes to
             // place 2, and place 1, which no item names, is filled with an empty text and an
             // empty list.
             EXPECT_EQ(m.predefinedCombos.items(), (std::vector<std::string>{"a", "", "c"}));
             EXPECT_TRUE(m.predefinedCombos.child(1).empty());
             ASSERT_EQ(v.predefinedCombos.children.size(), 3u);
             EXPECT_EQ(v.predefinedCombos.children[1], ListViewTree(4)); // the parent's size
         }},
        {"missing and odd attributes",
         section("PredefinedCombo", list("IsAutoInterval=\"5\" Delay=\" -12abc\" ViewStartAt=\"&#52;2\" "
                                         "CursorPos=\"99999999999\" Cycles=\"x\" Cycles=\"7\"")),
         [](const Configuration& m, const ConfigurationViews& v) {
             const ItemList& l = m.predefinedCombos;
             // The missing size becomes 0. The start is decoded before it is read as a number, so
             // "&#52;2" is "42", and the cursor is held at the largest 32-bit value instead of
             // wrapping round.
             EXPECT_EQ(v.predefinedCombos.view, (ListView{0, 42, INT32_MAX}));
             EXPECT_TRUE(l.autoInterval());
             // Leading blanks are skipped and reading stops at the first character that is no
             // digit, so " -12abc" gives -12.
             EXPECT_EQ(l.delay(), -12);
             EXPECT_EQ(l.cycles(), 0); // the first of two counts
         }},
        {"numbers out of range are skipped, repeated numbers: the later wins",
         section("PredefinedCombo", list(kPlain, "<x ID=\"-1\" t1=\"neg\"/><x ID=\"100000\" t1=\"big\"/>"
                                                 "<x ID=\"1\" t1=\"first\"/><x ID=\"1\" t1=\"second\"/>")) +
             section("BackgroundLightSettings", "<AREA ID=\"4\" Red=\"9\"/><AREA ID=\"-1\" Red=\"9\"/>"
                                                "<AREA ID=\"2\" Red=\"1\" Green=\"2\" Blue=\"3\"/><other/>"
                                                "<AREA ID=\"2\" Red=\"4\" Green=\"5\" Blue=\"6\"/>") +
             section("CurrentSettings", key(109, 0, "<ComboKey/>") + key(5, 2, "<ComboKey/>") +
                                            key(-1, 0, "<ComboKey/>") + key(7, 1, "<ComboKey/>")),
         [&clear](const Configuration& m, const ConfigurationViews&) {
             // The numbers -1 and 100000 create nothing. ID 1 alone makes the list two long, with
             // an empty item at place 0, and its second text replaces the first.
             EXPECT_EQ(m.predefinedCombos.items(), (std::vector<std::string>{"", "second"}));
             EXPECT_EQ(m.areaColour[1], clear.areaColour[1]);
             EXPECT_EQ(m.areaColour[2], (std::array<int32_t, 3>{4, 5, 6}));
             EXPECT_EQ(m.keys[7][1].kind, 2);
             // The element for slot 5 named level 2, which does not exist. Neither real layer may
             // take its values.
             EXPECT_EQ(m.keys[5][0].kind, 0);
             EXPECT_EQ(m.keys[5][1].kind, 0);
         }},
        {"a KEY without ComboKey ends the keys",
         section("PredefinedCombo", list(kPlain)) +
             section("CurrentSettings", key(1, 0, "<ComboKey>" + list(kPlain, "<x ID=\"0\" t1=\"k\"/>") + "</ComboKey>") +
                                        key(2, 0, "") + key(3, 0, "<ComboKey/>")),
         [&clear](const Configuration& m, const ConfigurationViews&) {
             // The key before the break keeps its sequence: the stop affects only what follows in
             // the section, and the read as a whole still succeeds.
             EXPECT_EQ(m.keys[1][0].sequence.items(), std::vector<std::string>{"k"});
             EXPECT_EQ(m.keys[2][0].kind, 2); // its numbers are read
             EXPECT_EQ(m.keys[3][0].kind, 0); // the next key is not
             EXPECT_EQ(m.keys[3][0].light, clear.keys[3][0].light);
         }},
        {"what the file does not supply is cleared",
         section("PredefinedCombo", list(kPlain)) + section("CurrentSettings", key(30, 0, "<ComboKey/>")),
         [&clear](const Configuration& m, const ConfigurationViews& v) {
             // The model started as the sample, which has three macros, so an empty list proves
             // that the missing section was cleared and not left alone.
             EXPECT_TRUE(m.predefinedMacros.empty());
             EXPECT_EQ(v.predefinedMacros, ListViewTree(9));
             EXPECT_EQ(v.sequences[30][0], ListViewTree(0)) << "the views are replaced whole";
             EXPECT_EQ(m.keys[30][0].kind, 2);
             EXPECT_TRUE(m.keys[30][0].sequence.empty()); // no List: cleared
             EXPECT_EQ(m.keys[31][1].kind, 0);
             // The sample had set -7 here. Clearing gives the key back its own code, which for
             // slot 31 is 31.
             EXPECT_EQ(m.keys[31][1].code, 31);
             EXPECT_EQ(m.keys[108][1].light, clear.keys[108][1].light);
             EXPECT_EQ(m.areaColour, clear.areaColour);
         }},
        {"unknown elements and attributes are ignored",
         "<Other/>" + section("PredefinedCombo", "<!-- c --><y/>" + list(kPlain + " Extra=\"1\"", "<z/><x ID=\"0\" t1=\"a\" t2=\"b\"/>")),
         [](const Configuration& m, const ConfigurationViews&) {
             // The item is still found after an unknown sibling, and only its t1 becomes the text.
             EXPECT_EQ(m.predefinedCombos.items(), std::vector<std::string>{"a"});
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc;
        doc.loadBytes(kDeclaration + "<Zelvik>" + c.body + "</Zelvik>\r\n");
        // Each case gets a fresh sample, so nothing read by one case can make the next one pass.
        Configuration m = sample();
        ConfigurationViews v = sampleViews();
        ASSERT_TRUE(readSettingsDocument(m, v, doc).ok());
        c.check(m, v);
    }
}

TEST(SettingsFile, DeepNestingAndHugeItemNumbersAreBounded) {
    std::string nested = "<List/>";
    // Each round wraps the text so far in one more list, which nests eight levels of items deeper
    // than the limit. The reader must cut the rest off and still report success.
    for (int i = 0; i < kMaxListDepth + 8; ++i) nested = "<List><x ID=\"0\" t1=\"" + std::to_string(i) + "\">" + nested + "</x></List>";
    std::string body = section("PredefinedCombo", nested);
    // The highest number accepted is kMaxItemNumber - 1, and an item there makes the list exactly
    // kMaxItemNumber long.
    body += section("PredefinedMacro", list(kPlain, "<x ID=\"" + std::to_string(kMaxItemNumber - 1) + "\" t1=\"last\"/>"));
    XmlDocument doc;
    doc.loadBytes(kDeclaration + "<Zelvik>" + body + "</Zelvik>");
    Configuration m = cleared();
    ConfigurationViews v;
    ASSERT_TRUE(readSettingsDocument(m, v, doc).ok());
    int depth = 0;
    // Follows the first child down and counts the lists that have an item, until it meets the
    // empty one where the reader stopped.
    for (const ItemList* l = &m.predefinedCombos; !l->empty(); l = &l->child(0)) ++depth;
    EXPECT_EQ(depth, kMaxListDepth);
    ASSERT_EQ(m.predefinedMacros.count(), kMaxItemNumber);
    EXPECT_EQ(m.predefinedMacros.item(kMaxItemNumber - 1), "last");

    // Gaps between item numbers may not make a file create more than kMaxGapItemsPerFile items.
    std::string keys;
    // Each list names only its last item and so costs kMaxItemNumber - 1 gap items. Dividing and
    // adding one gives the first list that goes over the limit. With a limit of 10 and a highest
    // count of 5, each list costs 4; two lists use 8, and the third would need 12. The result is
    // used as a slot number, so it must not exceed the last slot.
    const int lists = kMaxGapItemsPerFile / (kMaxItemNumber - 1) + 1;
    for (int k = 1; k <= lists; ++k)
        keys += key(k, 0, "<ComboKey>" + list(kPlain, "<x ID=\"" + std::to_string(kMaxItemNumber - 1) + "\"/>") + "</ComboKey>");
    doc.loadBytes(kDeclaration + "<Zelvik>" + section("PredefinedCombo", "") + section("CurrentSettings", keys) + "</Zelvik>");
    ASSERT_TRUE(readSettingsDocument(m, v, doc).ok());
    // The limit is counted over all lists of a file: the earlier lists are filled completely, and
    // the one that would pass the limit gets no items instead of a part of them.
    for (int k = 1; k < lists; ++k) EXPECT_EQ(m.keys[k][0].sequence.count(), kMaxItemNumber);
    EXPECT_EQ(m.keys[lists][0].sequence.count(), 0);
}

// The sections of a file the writer wrote, each as its text, in file order.
std::vector<std::string> sectionTexts(const std::string& bytes) {
    std::vector<std::string> texts;
    // The index in the result is the section's enum value, which the test below relies on when it
    // picks a section by casting. Each section must be in the text, since the results of find are
    // used unchecked.
    for (int i = 0; i < kSettingsSectionCount; ++i) {
        const std::string name(settingsSectionElement(static_cast<SettingsSection>(i)));
        const std::string endTag = "</" + name + ">\r\n";
        const size_t begin = bytes.find("<" + name + ">");
        const size_t end = bytes.find(endTag, begin) + endTag.size();
        texts.push_back(bytes.substr(begin, end - begin));
    }
    return texts;
}

// Copies one section's part of a configuration.
void copySection(const Configuration& from, const ConfigurationViews& fromViews, Configuration& to,
                 ConfigurationViews& toViews, SettingsSection section) {
    // Lists and keys have views that must be copied with them, or the sizes of the view trees
    // would no longer match the items. The backlight has no view.
    switch (section) {
    case SettingsSection::PredefinedCombos:
        to.predefinedCombos = from.predefinedCombos;
        toViews.predefinedCombos = fromViews.predefinedCombos;
        break;
    case SettingsSection::PredefinedMacros:
        to.predefinedMacros = from.predefinedMacros;
        toViews.predefinedMacros = fromViews.predefinedMacros;
        break;
    case SettingsSection::PredefinedEmulations:
        to.predefinedEmulations = from.predefinedEmulations;
        toViews.predefinedEmulations = fromViews.predefinedEmulations;
        break;
    case SettingsSection::Backlight: to.areaColour = from.areaColour; break;
    case SettingsSection::Keys:
        to.keys = from.keys;
        toViews.sequences = fromViews.sequences;
        break;
    }
}

// Files whose sections are missing, out of order or repeated: every section that is there is
// read wherever it stands (the first of a repeated one), what is missing is cleared, and the user
// is told which sections were missing or repeated. A root holding no section changes nothing.
TEST(SettingsFile, DamagedSectionOrdersKeepEverySectionThereAndTellWhatIsNot) {
    using S = SettingsSection;
    constexpr S C = S::PredefinedCombos, M = S::PredefinedMacros, E = S::PredefinedEmulations, B = S::Backlight,
                K = S::Keys;
    XmlDocument written;
    // The section texts come from the real writer, so the cases only rearrange well-formed
    // sections and need no XML of their own.
    buildSettingsDocument(sample(), sampleViews(), written);
    const std::vector<std::string> full = sectionTexts(written.fileBytes());
    // A section of another configuration, to tell which of two copies was read.
    Configuration other = cleared();
    ConfigurationViews otherViews;
    other.predefinedCombos.appendRaw("other", ItemList());
    // One view child for the one item added above, as the comparison demands.
    otherViews.predefinedCombos.children.emplace_back(6);
    otherViews.predefinedCombos.view.start = 1;
    // Makes the key section differ from the sample's in a second place, so a repeated key section
    // shows which copy was read.
    other.keys[1][0].kind = KindSingle;
    buildSettingsDocument(other, otherViews, written);
    const std::vector<std::string> second = sectionTexts(written.fileBytes());

    struct Case {
        const char* name;
        std::vector<std::string> body; // the root's children in order
        // Sections expected to hold the sample's values afterwards. Those named neither here nor
        // in fromOther are expected to be as cleared.
        std::vector<S> kept;
        // Looked for as a part of the whole message, so a case can give just the words that matter
        // to it.
        const char* told;            // in English; empty: nothing to tell
        std::vector<S> fromOther{}; // kept from the other configuration's copy
    };
    auto at = [&](S s) { return full[static_cast<size_t>(s)]; };
    // Leaves one section out and keeps the others in the writer's order.
    auto without = [&](S missing) {
        std::vector<std::string> body;
        for (int i = 0; i < kSettingsSectionCount; ++i)
            if (static_cast<S>(i) != missing) body.push_back(full[static_cast<size_t>(i)]);
        return body;
    };
    const Case cases[] = {
        {"as written", {at(C), at(M), at(E), at(B), at(K)}, {C, M, E, B, K}, ""},
        {"combinations missing", without(C), {M, E, B, K},
         "The settings file is incomplete: it lacks the predefined combinations (PredefinedCombo). The rest was read; "
         "what it lacks is as Clear leaves it."},
        {"macros missing", without(M), {C, E, B, K}, "it lacks the predefined macros (PredefinedMacro)."},
        {"emulations missing", without(E), {C, M, B, K}, "it lacks the predefined emulations (PredefinedEmu)."},
        {"backlight missing", without(B), {C, M, E, K}, "it lacks the backlight colours (BackgroundLightSettings)."},
        {"keys missing", without(K), {C, M, E, B}, "it lacks the key settings (CurrentSettings)."},
        {"two lists swapped", {at(M), at(C), at(E), at(B), at(K)}, {C, M, E, B, K}, ""},
        {"keys before backlight", {at(C), at(M), at(E), at(K), at(B)}, {C, M, E, B, K}, ""},
        {"reversed", {at(K), at(B), at(E), at(M), at(C)}, {C, M, E, B, K}, ""},
        {"keys first, combinations and emulations missing", {at(K), at(M), at(B)}, {M, B, K},
         "it lacks the predefined combinations (PredefinedCombo), the predefined emulations (PredefinedEmu)."},
        {"keys repeated", {at(C), at(M), at(E), at(B), at(K), second[4]}, {C, M, E, B, K},
         "The settings file holds the key settings (CurrentSettings) more than once; only the first was read."},
        {"combinations repeated, the other first", {second[0], at(M), at(E), at(B), at(K), at(C)}, {M, E, B, K},
         "holds the predefined combinations (PredefinedCombo) more than once", {C}},
        {"missing and repeated", {at(C), at(C), at(M), at(E), at(K)}, {C, M, E, K},
         "lacks the backlight colours (BackgroundLightSettings). The rest was read; what it lacks is as Clear leaves "
         "it.\nThe settings file holds the predefined combinations (PredefinedCombo) more than once"},
        {"inside an unknown element and among others", {"<Other/>", at(C), "<Wrapper>" + at(M) + "</Wrapper>", at(E), at(B), at(K)},
         {C, E, B, K}, "it lacks the predefined macros (PredefinedMacro)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = kDeclaration + "<Zelvik>\r\n";
        for (const std::string& part : c.body) bytes += part;
        XmlDocument doc;
        doc.loadBytes(bytes + "</Zelvik>\r\n");
        // Starts from the other configuration, so its "other" entry and the kind of key 1 would
        // stand out if a missing section were left alone.
        Configuration m = other; // replaced whole: nothing of it stays
        ConfigurationViews v = otherViews;
        const SettingsFileResult r = readSettingsDocument(m, v, doc);
        ASSERT_TRUE(r.ok());
        Configuration expected = cleared();
        ConfigurationViews expectedViews;
        // The expected state is built up from a cleared one, section by section. This tests
        // placing and clearing in a single comparison.
        for (S s : c.kept) copySection(sample(), sampleViews(), expected, expectedViews, s);
        for (S s : c.fromOther) copySection(other, otherViews, expected, expectedViews, s);
        expectSameConfiguration(m, v, expected, expectedViews);
        const std::string told = describeSettingsSections(r, "en-US");
        // An empty text must match exactly. Searching for it would succeed in any message and hide
        // an unwanted one.
        if (*c.told == '\0')
            EXPECT_EQ(told, "");
        else
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }

    // In Chinese too.
    XmlDocument doc;
    // The backlight stands here twice and the keys are missing, so both messages are due: first
    // what is lacking, then, on a new line, what was repeated.
    doc.loadBytes(kDeclaration + "<Zelvik>" + at(C) + at(M) + at(E) + at(B) + at(B) + "</Zelvik>");
    Configuration m = cleared();
    ConfigurationViews v;
    const SettingsFileResult r = readSettingsDocument(m, v, doc);
    EXPECT_EQ(describeSettingsSections(r, "zh-CN"),
              "设置文件不完整，缺少按键设置（CurrentSettings）。其余部分已读取；缺少的部分为清空配置后的状态。\n"
              "设置文件中背光颜色（BackgroundLightSettings）出现不止一次，只读取了第一个。");

    // The right root with nothing this program reads: nothing changes, and the user is told.
    for (const char* body : {"", "<Other/><List/>", "<Wrapper><CurrentSettings/></Wrapper>"}) {
        SCOPED_TRACE(body);
        doc.loadBytes(kDeclaration + "<Zelvik>" + body + "</Zelvik>");
        Configuration unchanged = sample();
        ConfigurationViews unchangedViews = sampleViews();
        const SettingsFileResult none = readSettingsDocument(unchanged, unchangedViews, doc);
        // A known section inside a wrapper does not count, since only direct children of the root
        // are looked at. The read is refused before the model is cleared, or the user would lose
        // the current settings to a file without any.
        EXPECT_EQ(none.status, SettingsFileStatus::NoSections);
        expectSameConfiguration(unchanged, unchangedViews, sample(), sampleViews());
        EXPECT_EQ(describeSettingsSections(none, "en-US"),
                  "it holds none of the parts this program reads: it lacks the predefined combinations (PredefinedCombo), "
                  "the predefined macros (PredefinedMacro), the predefined emulations (PredefinedEmu), the backlight "
                  "colours (BackgroundLightSettings), the key settings (CurrentSettings).");
        EXPECT_EQ(describeSettingsSections(none, "zh-CN"),
                  "其中没有本程序能读取的部分，缺少预定义组合键列表（PredefinedCombo）、预定义宏列表（PredefinedMacro）、"
                  "预定义模拟击键列表（PredefinedEmu）、背光颜色（BackgroundLightSettings）、按键设置（CurrentSettings）。");
    }
}

TEST(SettingsFile, AFileThatIsNoSettingsFileChangesNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        SettingsFileStatus status;
        const char* reason;
        const char* chinese; // the same in Chinese
    };
    // The section inside has a known name, but the root decides: under a foreign root nothing of
    // it may be read.
    writeBytes(dir / "foreign.xml", kDeclaration + "<Other><PredefinedCombo><List/></PredefinedCombo></Other>");
    writeBytes(dir / "empty.pro", "");
    // The length is passed because the text holds zero bytes, and without it the string would end
    // at the first of them.
    writeBytes(dir / "binary.pro", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const Case cases[] = {
        {"foreign.xml", "", SettingsFileStatus::NotSettingsFile,
         "foreign.xml\" is not a settings file: its root element is \"Other\", not \"Zelvik\"",
         "foreign.xml”不是设置文件：其根元素是“Other”，而不是“Zelvik”"},
        {"empty.pro", "", SettingsFileStatus::NotSettingsFile, "it holds no element", "其中没有任何元素"},
        {"binary.pro", "", SettingsFileStatus::NotSettingsFile, "it holds no element", "其中没有任何元素"},
        {"missing.pro", "", SettingsFileStatus::CannotRead, "missing.pro\": No such file or directory",
         "missing.pro”：没有那个文件或目录"},
        {"", "", SettingsFileStatus::CannotRead, "Is a directory", "是一个目录"},
    };
    for (const Case& c : cases) {
        Configuration m = sample();
        ConfigurationViews v = sampleViews();
        // The case with an empty name leads to the temporary folder itself, which gives the "Is a
        // directory" failure.
        const SettingsFileResult r = readSettingsFile(m, v, dir / c.name);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Only a part of the reason is searched for, because the full text contains the path of
        // the temporary folder, which changes with each run.
        EXPECT_NE(r.reason.english.find(c.reason), std::string::npos) << c.name << ": " << r.reason.english;
        EXPECT_NE(r.reason.chinese.find(c.chinese), std::string::npos) << c.name << ": " << r.reason.chinese;
        // Covers both kinds of failure: a file that cannot be opened and one that was read but
        // turned down must both leave model and views untouched.
        expectSameConfiguration(m, v, sample(), sampleViews());
    }
}

TEST(SettingsFile, AHandEditedFileIsRead) {
    // Indented, LF line ends, a byte order mark, comments, single quotes, attributes reordered.
    const char* data = std::getenv("ZELVIK_TEST_DATA");
    // Must be an ASSERT: building a path from a null pointer below is undefined, so the test has
    // to stop here when the variable is not set.
    ASSERT_NE(data, nullptr);
    Configuration m = cleared();
    ConfigurationViews v;
    ASSERT_TRUE(readSettingsFile(m, v, fs::path(data) / "settings" / "hand_edited.pro").ok());
    EXPECT_EQ(m.predefinedCombos.items(), std::vector<std::string>{"Ctrl+Alt & Del"});
    EXPECT_EQ(v.predefinedCombos.view.size, 6);
    ASSERT_EQ(m.predefinedMacros.count(), 1);
    EXPECT_EQ(m.predefinedMacros.child(0).items(), (std::vector<std::string>{"A Down", "<20 ms>", "A UP"}));
    EXPECT_EQ(m.predefinedMacros.child(0).cycles(), 2);
    EXPECT_EQ(m.areaColour[1], (std::array<int32_t, 3>{10, 20, 30}));
    EXPECT_EQ(m.keys[2][1].kind, KindCombo);
    EXPECT_EQ(m.keys[2][1].sequence.items(), (std::vector<std::string>{"Ctrl", "\xC3\xA9"}));
    EXPECT_EQ(m.keys[3][0].kind, KindSingle);
    EXPECT_EQ(m.keys[3][0].code, 77);
}

// Saving failures: the reason is given and the old file stays as it was.
class SaveFailure : public ::testing::Test {
protected:
    // Puts a valid file in place before each failing save and remembers its bytes. They are the
    // measure for expectOldFileIntact.
    void SetUp() override {
        ASSERT_TRUE(writeSettingsFile(cleared(), ConfigurationViews(), dir / "old.pro").ok());
        oldBytes = readBytes(dir / "old.pro");
    }
    void expectOldFileIntact() {
        EXPECT_EQ(readBytes(dir / "old.pro"), oldBytes);
        // Expects old.pro to be the only entry in the folder, so a test that creates something
        // else there has to remove it before calling this.
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1u) << "a temporary file was left behind";
    }
    TempDir dir;
    std::string oldBytes;
};

// Takes the place of the system's write call in writeSettingsFile and acts like a disk that has
// room for 4096 bytes. A single call with 10000 bytes stores 4096 and returns that number. The
// caller then has to come back with the rest and gets -1 with ENOSPC. It expects a file written
// from start to end.
long diskFullAfter4096(int fd, const void* data, std::size_t size) {
    static thread_local std::size_t written = 0;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    // The count outlives the call, so it has to start again with each new file. Offset 0 is the
    // sign of that; asking for the position does not move it.
    if (at == 0) written = 0;
    if (written >= 4096) {
        errno = ENOSPC;
        return -1;
    }
    // Writing less than asked is allowed for write, so this also checks that the caller goes on
    // after a short write instead of taking it for the end.
    const std::size_t n = std::min<std::size_t>(size, 4096 - written);
    const long result = static_cast<long>(::write(fd, data, n));
    if (result > 0) written += static_cast<std::size_t>(result);
    return result;
}

TEST_F(SaveFailure, FullDisk) {
    // The sample is far longer than 4096 bytes with its 216 keys, so the limit is reached in the
    // middle of the file. The target exists already, which puts its old content at stake.
    const SettingsFileResult r = writeSettingsFile(sample(), sampleViews(), dir / "old.pro", diskFullAfter4096);
    EXPECT_EQ(r.status, SettingsFileStatus::CannotWrite);
    EXPECT_NE(r.reason.english.find("No space left on device"), std::string::npos) << r.reason.english;
    EXPECT_NE(r.reason.chinese.find("old.pro”：设备上没有空间"), std::string::npos) << r.reason.chinese;
    expectOldFileIntact();
}

TEST_F(SaveFailure, FolderThatIsAFile) {
    // Root ignores permission bits; a "folder" that is a file stops everyone.
    const SettingsFileResult r = writeSettingsFile(sample(), sampleViews(), dir / "old.pro" / "new.pro");
    EXPECT_EQ(r.status, SettingsFileStatus::CannotWrite);
    // The message names the folder, not the target, because saving begins by creating another file
    // beside it.
    EXPECT_NE(r.reason.english.find("Cannot create a file in the folder"), std::string::npos) << r.reason.english;
    EXPECT_NE(r.reason.english.find("Not a directory"), std::string::npos) << r.reason.english;
    EXPECT_NE(r.reason.chinese.find("无法在文件夹"), std::string::npos) << r.reason.chinese;
    EXPECT_NE(r.reason.chinese.find("不是目录"), std::string::npos) << r.reason.chinese;
    expectOldFileIntact();
}

TEST_F(SaveFailure, ReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop root";
    // Read and execute still allow listing and opening the files inside. Creating a file is what
    // fails, although old.pro itself stays writable, so this shows that the writer does not write
    // into the old file directly.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const SettingsFileResult r = writeSettingsFile(sample(), sampleViews(), dir / "old.pro");
    // Given back before the checks, so the folder is in its normal state whatever they find.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(r.status, SettingsFileStatus::CannotWrite);
    EXPECT_NE(r.reason.english.find("Permission denied"), std::string::npos) << r.reason.english;
    expectOldFileIntact();
}

TEST_F(SaveFailure, TargetIsAFolder) {
    fs::create_directory(dir / "folder.pro");
    const SettingsFileResult r = writeSettingsFile(sample(), sampleViews(), dir / "folder.pro");
    EXPECT_EQ(r.status, SettingsFileStatus::CannotWrite);
    EXPECT_NE(r.reason.english.find("Is a directory"), std::string::npos) << r.reason.english;
    EXPECT_TRUE(fs::is_directory(dir / "folder.pro"));
    // Plain remove takes only an empty folder and throws otherwise, so a file left inside would be
    // noticed. It must come before the check below, which counts the entries.
    fs::remove(dir / "folder.pro");
    expectOldFileIntact();
}

TEST(SettingsFile, SavingKeepsPermissionsAndLinks) {
    TempDir dir;
    writeBytes(dir / "real.pro", "old");
    // Read and write for the owner and read for the group, a mix that a newly created file would
    // not usually have, so it shows whether the old permissions were carried over.
    fs::permissions(dir / "real.pro", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's target is relative and so is resolved from the link's own folder, not from the
    // working directory.
    fs::create_symlink("real.pro", dir / "link.pro");
    ASSERT_TRUE(writeSettingsFile(sample(), sampleViews(), dir / "link.pro").ok());
    // Putting a new file in the link's place would turn the link into a plain file and leave
    // real.pro with its old content. The save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(dir / "link.pro"));
    EXPECT_EQ(fs::status(dir / "real.pro").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Configuration m = cleared();
    ConfigurationViews v;
    // Reads through the real name, not the link, to show that the new content arrived in the file
    // the link points to.
    ASSERT_TRUE(readSettingsFile(m, v, dir / "real.pro").ok());
    expectSameConfiguration(m, v, sample(), sampleViews());
}

} // namespace
} // namespace zelvik
