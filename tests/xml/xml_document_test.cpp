// Building, navigating, parsing and attribute reading of XmlDocument.
#include "xml/text_encoding.h"
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zelvik {
namespace {

const std::u16string kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string u8(std::u16string_view s) { return utf16ToUtf8(s); }
std::u16string u16(std::string_view s) { return utf8ToUtf16(s); }

// Walks both documents in step, element by element, and compares names, whole element texts and
// attributes: a built document's index must be exactly what parsing its text gives.
void expectSameIndex(XmlDocument& built, XmlDocument& parsed, int depth = 0) {
    std::vector<XmlDocument::Attribute> a;
    std::vector<XmlDocument::Attribute> b;
    for (;;) {
        const bool hasA = built.nextElement();
        const bool hasB = parsed.nextElement();
        ASSERT_EQ(hasA, hasB) << "depth " << depth;
        if (!hasA) break;
        ASSERT_EQ(u8(built.elementName()), u8(parsed.elementName()));
        ASSERT_TRUE(built.elementText() == parsed.elementText())
            << u8(built.elementText().substr(0, 200)) << "\nversus\n" << u8(parsed.elementText().substr(0, 200));
        built.attributes(a);
        parsed.attributes(b);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(u8(a[i].name), u8(b[i].name));
            EXPECT_TRUE(a[i].rawValue == b[i].rawValue) << u8(a[i].name);
        }
        built.enterElement();
        parsed.enterElement();
        expectSameIndex(built, parsed, depth + 1);
        built.leaveElement();
        parsed.leaveElement();
    }
}

void expectIndexMatchesText(XmlDocument& doc) {
    XmlDocument parsed;
    parsed.setText(doc.text());
    doc.resetPosition();
    expectSameIndex(doc, parsed);
}

TEST(XmlBuilding, TwoTopLevelElementsGoOnTheirOwnLinesAndReparseAsRootWithSibling) {
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(kDeclaration)); // no element yet
    ASSERT_TRUE(doc.addElement(u"a"));
    ASSERT_TRUE(doc.addElement(u"b"));
    EXPECT_EQ(u8(doc.text()), u8(kDeclaration) + "<a/>\r\n<b/>\r\n");

    XmlDocument again;
    EXPECT_FALSE(again.setText(doc.text()));
    EXPECT_NE(u8(again.resultLog()).find("<root_has_sibling/>"), std::string::npos);
    EXPECT_TRUE(again.findElement(u"a"));
    EXPECT_TRUE(again.findElement(u"b")); // b stands after a at the top level
}

TEST(XmlBuilding, AddingAChildSplitsAnEmptyElementIntoThreeLines) {
    XmlDocument doc;
    doc.setText(kDeclaration + u"<root/>\r\n");
    ASSERT_TRUE(doc.findElement(u"root"));
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.addElement(u"child"));
    EXPECT_EQ(u8(doc.text()), u8(kDeclaration) + "<root>\r\n<child/>\r\n</root>\r\n");
    // A second child goes after the first child's line, a grandchild splits the first child.
    ASSERT_TRUE(doc.addElement(u"second"));
    ASSERT_TRUE(doc.leaveElement());
    ASSERT_TRUE(doc.enterElement()); // back at "second", the child last left
    EXPECT_EQ(u8(doc.elementName()), "second");
    doc.resetPosition();
    doc.findElement(u"root");
    doc.enterElement();
    doc.findElement(u"child");
    doc.enterElement();
    ASSERT_TRUE(doc.addElement(u"g"));
    EXPECT_EQ(u8(doc.text()),
              u8(kDeclaration) + "<root>\r\n<child>\r\n<g/>\r\n</child>\r\n<second/>\r\n</root>\r\n");
    EXPECT_TRUE(doc.isWellFormed());
    expectIndexMatchesText(doc);
}

TEST(XmlBuilding, SettingAnAttributeTwiceKeepsOneInItsFirstPlace) {
    XmlDocument doc;
    doc.setText(u"<r/>");
    doc.findElement(u"r");
    ASSERT_TRUE(doc.setAttribute(u"a", u"1"));
    ASSERT_TRUE(doc.setAttribute(u"b", u"2"));
    ASSERT_TRUE(doc.setAttribute(u"a", u"three & <four>"));
    EXPECT_EQ(u8(doc.text()), "<r a=\"three &amp; &lt;four&gt;\" b=\"2\"/>");
    EXPECT_EQ(u8(doc.attribute(u"a")), "three & <four>");
    // Existing values keep their place whatever their quoting; new ones follow the last.
    doc.setText(u"<r x='1' y=2 flag z = \"3\" />");
    doc.findElement(u"r");
    ASSERT_TRUE(doc.setAttribute(u"y", u"\"'"));
    ASSERT_TRUE(doc.setAttribute(u"x", u""));
    ASSERT_TRUE(doc.setAttribute(u"flag", u"on"));
    ASSERT_TRUE(doc.setAttribute(u"w", u"4"));
    EXPECT_EQ(u8(doc.text()), "<r x=\"\" y=\"&quot;&apos;\" flag=\"on\" z = \"3\" w=\"4\" />");
    EXPECT_EQ(u8(doc.attribute(u"y")), "\"'");
    expectIndexMatchesText(doc);
}

TEST(XmlBuilding, RefusesWhatCouldNotBeReadBack) {
    XmlDocument doc;
    EXPECT_FALSE(doc.setAttribute(u"a", u"1")); // no current element
    for (const char16_t* name : {u"", u"1a", u"a b", u"a>", u"a/", u"a=b", u"-x", u"a\"", u"a&b"})
        EXPECT_FALSE(doc.addElement(name)) << u8(name);
    ASSERT_TRUE(doc.addElement(u"r"));
    EXPECT_FALSE(doc.setAttribute(u"", u"1"));
    EXPECT_FALSE(doc.setAttribute(u"a b", u"1"));
    EXPECT_TRUE(doc.setAttribute(u"1a", u"1"));
    EXPECT_EQ(u8(doc.text()), "<r 1a=\"1\"/>\r\n");
}

// Tags written oddly but accepted by the parser: building must not change how they read.
TEST(XmlBuilding, OddTagsKeepTheirReading) {
    struct Case {
        const char16_t* text;
        bool addChild; // else set attribute n="1"
        const char* expected;
    };
    const Case cases[] = {
        {u"<p//>", true, "<p/ >\r\n<c/>\r\n</p>"},            // still an empty tag after one "/" went
        {u"<p t=/>", false, "<p t=\"\" n=\"1\"/>"},            // the new name would be t's value
        {u"<p t= />", false, "<p t= \"\" n=\"1\"/>"},
        {u"<p =\"a>b\" t=x/>", false, "<p =\"a>b\" t=x n=\"1\"/>"}, // a value without a name
        {u"<p =\"a>b\"/>", true, "<p =\"a>b\">\r\n<c/>\r\n</p>"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.setText(c.text)) << u8(c.text);
        ASSERT_TRUE(doc.findElement(u"p"));
        if (c.addChild) {
            doc.enterElement();
            ASSERT_TRUE(doc.addElement(u"c"));
        } else {
            ASSERT_TRUE(doc.setAttribute(u"n", u"1"));
        }
        EXPECT_EQ(u8(doc.text()), c.expected);
        expectIndexMatchesText(doc);
    }
}

// Random edits anywhere in a document: after each batch the index must equal a fresh parse of
// the text. This is what keeps offsets behind an edit point right without rescanning the index.
TEST(XmlBuilding, IndexStaysExactUnderEditsAnywhere) {
    std::mt19937 random(12345);
    const std::u16string names[] = {u"a", u"bb", u"List", u"x"};
    const std::u16string values[] = {u"", u"1", u"A & B", u"<50 ms>", u"\"q\" 'a'", u"\u4E2D\u6587"};
    for (int round = 0; round < 20; ++round) {
        XmlDocument doc;
        doc.setText(kDeclaration + u"<!-- start -->\r\n<root>\r\n<keep t=\"1\"/>\r\n  text  \r\n</root>\r\n");
        doc.findElement(u"root");
        for (int step = 0; step < 200; ++step) {
            switch (random() % 8) {
            case 0: case 1: case 2: doc.addElement(names[random() % 4]); break;
            case 3: case 4: doc.setAttribute(names[random() % 4], values[random() % 6]); break;
            case 5: doc.enterElement(); break;
            case 6:
                if (doc.leaveElement() && random() % 2 == 0) doc.leaveElement();
                break;
            case 7: doc.findElement(names[random() % 4]); break;
            }
            if (!doc.hasCurrentElement() && random() % 4 == 0) {
                // Keep the edits below the root: a second top-level element is allowed, but
                // not what this test is about.
                doc.resetPosition();
                doc.findElement(u"root");
            }
        }
        expectIndexMatchesText(doc);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(XmlNavigation, FindEnterLeaveFollowThePositionRules) {
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a i=\"1\"/><b/><a i=\"2\"><c/><c/></a></r>"));
    EXPECT_FALSE(doc.enterElement()); // nothing current
    EXPECT_FALSE(doc.leaveElement()); // top level
    ASSERT_TRUE(doc.findElement(u"r"));
    ASSERT_TRUE(doc.enterElement());
    EXPECT_FALSE(doc.hasCurrentElement());
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(u8(doc.attribute(u"i")), "1");
    ASSERT_TRUE(doc.findElement(u"a")); // searches only after the current element
    EXPECT_EQ(u8(doc.attribute(u"i")), "2");
    // After the last match: false, and the current element stays.
    EXPECT_FALSE(doc.findElement(u"a"));
    EXPECT_FALSE(doc.findElement(u"b"));
    EXPECT_EQ(u8(doc.attribute(u"i")), "2");
    // Entering again lands on the child last left.
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.findElement(u"c"));
    ASSERT_TRUE(doc.findElement(u"c"));
    ASSERT_TRUE(doc.leaveElement());
    EXPECT_EQ(u8(doc.elementName()), "a");
    ASSERT_TRUE(doc.enterElement());
    EXPECT_EQ(u8(doc.elementText()), "<c/>");
    EXPECT_FALSE(doc.findElement(u"c")); // it was the second c
    // A find clears the remembered child: entering a found element starts with nothing current.
    doc.resetPosition();
    ASSERT_TRUE(doc.findElement(u"r"));
    ASSERT_TRUE(doc.enterElement());
    EXPECT_FALSE(doc.hasCurrentElement());
    // Names are compared exactly.
    EXPECT_FALSE(doc.findElement(u"A"));
    EXPECT_FALSE(doc.findElement(u"r"));
    EXPECT_EQ(u8(doc.attribute(u"i")), ""); // no current element
}

struct ParseCase {
    const char* name;
    const char* text;
    bool wellFormed;
    const char* log; // expected result log, exactly
};

TEST(XmlParsing, NodeKindsAndProblems) {
    const ParseCase cases[] = {
        {"plain", "<a/>", true, ""},
        {"every node kind",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"]>\"><!-- ] -->]><!-- c > -->"
         "<r a='x>y' b=\">\">text<![CDATA[<no/>]]><?pi <no/>?><e/></r>",
         true, ""},
        {"no element", "just text", false, "<no_root_element/>"},
        {"empty", "", false, "<no_root_element/>"},
        {"second root", "<a/><b/><c/>", false, "<root_has_sibling/>"},
        {"lone end tag", "<a></b></a>", false, "<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        {"closed by parent", "<a><b></a>", false, "<unended_start_tag tagname=\"b\" offset=\"3\"/>"},
        {"open at end", "<a><b>", false,
         "<unended_start_tag tagname=\"b\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\"/>"},
        {"bad first character", "<a>< b/></a>", false, "<first_tag_syntax offset=\"3\"/>"},
        {"bad exclamation", "<a><!x></a>", false, "<exclamation_tag_syntax offset=\"3\"/>"},
        {"bad comment", "<a><!-x></a>", false, "<comment_tag_syntax offset=\"3\"/>"},
        {"bad cdata", "<a><![X[</a>", false, "<cdata_section_syntax offset=\"3\"/>"},
        {"bad doctype", "<!DOCTYPO r><a/>", false, "<doctype_tag_syntax offset=\"0\"/>"},
        {"text ends in start tag", "<a><b x=\"1>", false,
         "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\"/>"},
        {"text ends in end tag", "<a></a", false,
         "<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\"/>"},
        {"text ends in comment", "<a/><!-- x", false, "<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>"},
        {"text ends in cdata", "<a/><![CDATA[ x", false,
         "<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>"},
        {"text ends in pi", "<a/><?x ", false,
         "<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>"},
        {"text ends in doctype", "<!DOCTYPE a [ ", false,
         "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>"},
        {"text ends after <", "<a/><", false, "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
    };
    for (const ParseCase& c : cases) {
        XmlDocument doc;
        EXPECT_EQ(doc.setText(u16(c.text)), c.wellFormed) << c.name;
        EXPECT_EQ(doc.isWellFormed(), c.wellFormed) << c.name;
        EXPECT_EQ(u8(doc.resultLog()), c.log) << c.name;
    }
}

TEST(XmlParsing, AnElementClosedBeforeItsChildIsIndexedWithoutEndTag) {
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(u"<r><a><b x=\"1\"></a><c/></r>"));
    ASSERT_TRUE(doc.findElement(u"r"));
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(u8(doc.elementText()), "<a><b x=\"1\"></a>");
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"b"));
    EXPECT_EQ(u8(doc.elementText()), "<b x=\"1\">"); // no end tag: only its start tag
    EXPECT_EQ(u8(doc.attribute(u"x")), "1");
    doc.leaveElement();
    ASSERT_TRUE(doc.findElement(u"c"));
    // Building next to the damaged element keeps text and index in step.
    doc.leaveElement();
    doc.enterElement();
    doc.resetPosition();
    doc.findElement(u"r");
    doc.enterElement();
    doc.findElement(u"a");
    doc.enterElement();
    doc.findElement(u"b");
    ASSERT_TRUE(doc.addElement(u"n"));
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.addElement(u"m"));
    EXPECT_EQ(u8(doc.text()), "<r><a><b x=\"1\"><n>\r\n<m/>\r\n</n>\r\n</a><c/></r>");
}

TEST(XmlParsing, ManyElementsSpanSeveralIndexBlocks) {
    // The index starts with room for length / 64 records and grows block by block (65,536 each).
    std::u16string text = u"<r>";
    const int n = 140'000;
    for (int i = 0; i < n; ++i) text += u"<a i=\"" + utf8ToUtf16(std::to_string(i)) + u"\"/>";
    text += u"</r>";
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(text));
    EXPECT_EQ(doc.elementCount(), static_cast<size_t>(n) + 1);
    doc.findElement(u"r");
    doc.enterElement();
    int seen = 0;
    while (doc.nextElement()) {
        if (seen % 9999 == 0) {
            ASSERT_EQ(u8(doc.attribute(u"i")), std::to_string(seen));
        }
        ++seen;
    }
    EXPECT_EQ(seen, n);
    for (int i = 0; i < 70'000; ++i) ASSERT_TRUE(doc.addElement(u"b")); // growing while building
    EXPECT_EQ(doc.elementCount(), static_cast<size_t>(n) + 70'001);
    doc.resetPosition();
    doc.findElement(u"r");
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"b"));
    EXPECT_EQ(u8(doc.elementText()), "<b/>");
}

TEST(ElementIndex, FullBlocksNeverMoveAndLongTagsKeepTheirLength) {
    ElementIndex index;
    index.reset(10);
    while (index.size() < ElementIndex::kBlockSize) index.add();
    const ElementRecord* firstBlock = &index[5];
    index[5].start = 55;
    while (index.size() < 3 * ElementIndex::kBlockSize + 10) index.add();
    EXPECT_EQ(&index[5], firstBlock); // only the last, partly used block is ever reallocated
    EXPECT_EQ(index[5].start, 55);
    const ElementHandle h = 2 * ElementIndex::kBlockSize + 3;
    index.setStartTagLength(h, 5'000'000);
    index.setEndTagLength(h, 2'000);
    EXPECT_EQ(index.startTagLength(h), 5'000'000);
    EXPECT_EQ(index.endTagLength(h), 2'000);
    index.setStartTagLength(h, 7);
    EXPECT_EQ(index.startTagLength(h), 7);
    EXPECT_EQ(index.endTagLength(h), 2'000);
}

TEST(XmlParsing, LongTagsKeepTheirTrueLengths) {
    // Tags longer than their packed fields (4,194,303 and 1,023 characters).
    const std::u16string value(4'200'000, u'v');
    const std::u16string spaces(2000, u' ');
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a x=\"" + value + u"\"></a" + spaces + u"><b/></r>"));
    doc.findElement(u"r");
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.attribute(u"x").size(), value.size());
    EXPECT_EQ(doc.elementText().size(), value.size() + spaces.size() + 12);
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.addElement(u"c")); // goes just before the long end tag
    doc.leaveElement();
    ASSERT_TRUE(doc.setAttribute(u"y", u"2"));
    EXPECT_TRUE(doc.findElement(u"b"));
    expectIndexMatchesText(doc);
}

struct UnescapeCase {
    const char16_t* raw;
    const char16_t* expected;
};

TEST(XmlAttributes, ReferencesAreResolvedOnlyWhenComplete) {
    const UnescapeCase cases[] = {
        {u"&#x41;&#65;&lt;", u"AA<"},
        {u"&amp;&quot;&apos;&gt;", u"&\"'>"},
        {u"&eacute;&Eacute;&thetasym;&euro;&nbsp;", u"\u00E9\u00C9\u03D1\u20AC\u00A0"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#X41;", u"&#X41;"},          // only a lowercase x
        {u"&nosuch;", u"&nosuch;"},       // name outside the table
        {u"&EURO;", u"&EURO;"},           // letter case counts
        {u"&abcdefghij;", u"&abcdefghij;"}, // no ";" within nine characters
        {u"&#0;", u"&#0;"},
        {u"&#x110000;", u"&#x110000;"},
        {u"&#12a;", u"&#12a;"},
        {u"&;&#;&#x;", u"&;&#;&#x;"},
        {u"&\u00E9;&amp;", u"&\u00E9;&"},  // a character above 127 ends the collection
        {u"a & b &amp", u"a & b &amp"},
        {u"&&lt;", u"&<"},
    };
    for (const UnescapeCase& c : cases) {
        std::u16string out;
        XmlDocument::unescape(c.raw, out);
        EXPECT_EQ(u8(out), u8(c.expected)) << u8(c.raw);
    }
}

TEST(XmlAttributes, ValuesInEveryQuotingAndTheFirstOfRepeatedNames) {
    XmlDocument doc;
    doc.setText(u"<e a=\"1\" b='2' c=3 d = \"4\" e f=\"x\" a=\"again\" g=5/>");
    doc.findElement(u"e");
    EXPECT_EQ(u8(doc.attribute(u"a")), "1");
    EXPECT_EQ(u8(doc.attribute(u"b")), "2");
    EXPECT_EQ(u8(doc.attribute(u"c")), "3");
    EXPECT_EQ(u8(doc.attribute(u"d")), "4");
    EXPECT_EQ(u8(doc.attribute(u"f")), "x");
    EXPECT_EQ(u8(doc.attribute(u"g")), "5"); // the "/" of "/>" ends the unquoted value
    std::u16string value;
    EXPECT_TRUE(doc.attribute(u"e", value));  // present without a value
    EXPECT_FALSE(doc.attribute(u"h", value)); // missing
    EXPECT_EQ(u8(doc.attribute(u"A")), "");
}

} // namespace
} // namespace zelvik
