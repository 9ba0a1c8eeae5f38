/*
 * Checks the DOM wrapper classes against a small document that the fixture parses before each
 * test. A test gets a node as an interface pointer, for example from firstChild() or
 * getRootNode(), puts it in a wrapper, reads or changes it, and compares names, text or the XML
 * that getXML() writes. Several wrappers can hold the same node, so a change made through one
 * shows through the others and in the document. Misuse is expected to throw DomError, while a
 * lookup that finds nothing gives an empty pointer or empty text.
 */
#include "foundation/xml/dom/DomError.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/XMLDOMAttribute.h"
#include "foundation/xml/dom/XMLDOMCharacterData.h"
#include "foundation/xml/dom/XMLDOMComment.h"
#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "foundation/xml/dom/XMLDOMNamedNodeMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace bcb_xmldom;
using ::testing::HasSubstr;

namespace {

std::string messageOf(const DomError& error)
{
    return error.what();
}

class DomNode : public ::testing::Test {
protected:
    // The expected names, counts and XML in the tests depend on this text: three children
    // (element, text, element) and two attributes, one of them with an empty value. A failed
    // assertion here makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(document.loadXML(L"<root a=\"1\" empty=\"\"><first/>text<last/></root>")); }

    // Each call builds a new wrapper around the current root node, so it also sees changes made
    // through earlier wrappers.
    XMLDOMElement root() const { return XMLDOMElement(document.getRootNode()); }

    /// The node names of the children of node, joined by '|'.
    static std::wstring childNames(const XMLDOMNode& node)
    {
        // The fixture's root gives "first|#text|last", since a text node reports the name #text. A
        // node without children gives an empty string.
        std::wstring names;
        const IXMLDOMNodeListPtr children = node.getNodes();
        for (std::int32_t index = 0; index < children->getLength(); ++index) {
            if (index > 0)
                names += L'|';
            names += XMLDOMNode(children->getItem(index)).getNodeName();
        }
        return names;
    }

    XMLDOMDocument document;
};

TEST_F(DomNode, getNodeAttributeValueGivesEmptyTextWhenThereIsNoValue)
{
    const XMLDOMElement element = root();
    EXPECT_EQ(element.getNodeAttributeValue(L"a"), L"1");
    // A missing attribute and an empty one give the same result here, so this call cannot tell
    // them apart.
    EXPECT_EQ(element.getNodeAttributeValue(L"missing"), L"");
    EXPECT_EQ(element.getNodeAttributeValue(L"empty"), L"");
    const XMLDOMNode text(XMLDOMNode(element.firstChild()).nextSibling());
    ASSERT_EQ(text.getNodeType(), DOMNodeType::NODE_TEXT);
    // A text node has no attribute map at all, only an empty pointer, and the attribute lookup
    // below must cope with that.
    EXPECT_FALSE(text.getAttributes());
    EXPECT_EQ(text.getNodeAttributeValue(L"a"), L"");
}

TEST_F(DomNode, insertAfterPutsTheChildAfterTheReference)
{
    const XMLDOMElement element = root();
    // Inserting after the last child has no following sibling to insert before, so it has to
    // append; the next line covers the case in the middle.
    element.insertAfter(document.createElement(L"end"), element.lastChild());
    element.insertAfter(document.createElement(L"second"), element.firstChild());
    EXPECT_EQ(childNames(element), L"first|second|#text|last|end");
    // An empty reference is an error for insertAfter, whereas insertBefore takes it as a request
    // to append.
    EXPECT_THROW(element.insertAfter(document.createElement(L"x"), TVariant()), DomError);
}

TEST_F(DomNode, insertBeforeWithoutReferenceAppends)
{
    const XMLDOMElement element = root();
    element.insertBefore(document.createElement(L"end"), TVariant());
    element.insertBefore(document.createElement(L"start"), element.firstChild());
    EXPECT_EQ(childNames(element), L"start|first|#text|last|end");
}

TEST_F(DomNode, setAttributeTwiceKeepsOneAttributeWithTheSecondValue)
{
    const XMLDOMElement element = root();
    // The returned pointer is the attribute that was replaced, so it is empty when the name is
    // new.
    EXPECT_FALSE(element.setAttribute(L"b", L"first"));
    const IXMLDOMAttributePtr replaced = element.setAttribute(L"b", L"second");
    ASSERT_TRUE(replaced);
    // The replaced attribute stays usable outside the element and keeps its old value.
    EXPECT_EQ(XMLDOMAttribute(replaced).getText(), L"first");
    // The three are a, empty and b; a second b would make four.
    EXPECT_EQ(XMLDOMNamedNodeMap(element.getAttributes()).getLength(), 3);
    EXPECT_EQ(element.getNodeAttributeValue(L"b"), L"second");
    // The replaced attribute keeps its place in the order.
    element.setAttribute(L"a", L"2");
    EXPECT_EQ(element.getXML(), L"<root a=\"2\" empty=\"\" b=\"second\"><first/>text<last/></root>");
}

TEST_F(DomNode, setTextTakesTheTextLiterally)
{
    const XMLDOMElement element = root();
    element.setText(L"&amp; <b/> &unknown;");
    EXPECT_EQ(element.getText(), L"&amp; <b/> &unknown;");
    // Every ampersand and angle bracket is escaped on output, so the "&amp;" that was passed in
    // appears as "&amp;amp;". The former children are gone, but the attributes stay.
    EXPECT_EQ(element.getXML(), L"<root a=\"1\" empty=\"\">&amp;amp; &lt;b/&gt; &amp;unknown;</root>");
    EXPECT_EQ(XMLDOMNamedNodeMap(element.getAttributes()).getLength(), 2);
    element.setText(L"");
    // Empty text removes the children without leaving an empty text node behind.
    EXPECT_FALSE(element.getHasChildNodes());
}

TEST_F(DomNode, cloneCopiesTheSubtreeOnlyWhenDeep)
{
    const XMLDOMElement element = root();
    const XMLDOMNode shallow(element.clone(false));
    // A shallow copy still carries the attributes; only the children are left out.
    EXPECT_EQ(shallow.getXML(), L"<root a=\"1\" empty=\"\"/>");
    const XMLDOMNode deep(element.clone(true));
    EXPECT_EQ(deep.getXML(), element.getXML());
    // The deep copy belongs to the same document but hangs nowhere in its tree until it is
    // inserted.
    EXPECT_FALSE(deep.getParentNode());
    EXPECT_TRUE(deep.getOwnerDocument().sameNode(document.getInterface()));
    // The copy is independent of the original.
    XMLDOMNode(deep.firstChild()).setText(L"changed");
    EXPECT_EQ(element.getXML(), L"<root a=\"1\" empty=\"\"><first/>text<last/></root>");
}

// An element wrapper has two getInterface() methods, its own for the element interface and the
// inherited one for the node interface. Both must refer to the same node after construction and
// after copying, or inherited calls would work on a different node than element calls.
TEST_F(DomNode, elementWrapperHoldsOneNodeThroughBothInterfaces)
{
    const IXMLDOMElementPtr holder = document.getRootNode();
    const XMLDOMElement element(holder);
    EXPECT_TRUE(element.getInterface().sameNode(holder));
    EXPECT_TRUE(element.XMLDOMNode::getInterface().sameNode(holder));
    const XMLDOMElement copy(element);
    EXPECT_TRUE(copy.getInterface().sameNode(holder));
    EXPECT_TRUE(copy.XMLDOMNode::getInterface().sameNode(holder));
}

TEST_F(DomNode, assignRebindsOnlyTheInterfacesOfTheOthersKind)
{
    XMLDOMElement element(document.getRootNode());
    const IXMLDOMNodePtr rootNode = element.getInterface();
    // Assigning null leaves the wrapper bound as it was.
    element.assign(nullptr);
    EXPECT_TRUE(element.getInterface().sameNode(rootNode));

    const XMLDOMNode first(element.firstChild());
    // first is a plain node wrapper, so only the node interface moves to it. The wrapper is then
    // split: getNodeName(), which goes through the node interface, answers "first", while the
    // element interface still points to the root.
    element.assign(&first);
    EXPECT_TRUE(element.XMLDOMNode::getInterface().sameNode(first.getInterface()));
    EXPECT_TRUE(element.getInterface().sameNode(rootNode));
    EXPECT_EQ(element.getNodeName(), L"first");

    const XMLDOMElement last(IXMLDOMElementPtr(root().lastChild()));
    // An element wrapper as the source rebinds the element interface too, which ends the split.
    element.assign(&last);
    EXPECT_TRUE(element.getInterface().sameNode(last.getInterface()));

    XMLDOMNode plain;
    // A plain node wrapper can take over from an element wrapper, since it needs only the node
    // interface.
    plain.assign(&last);
    EXPECT_TRUE(plain.getInterface().sameNode(last.getInterface()));
}

TEST_F(DomNode, attributeFromTheTextIsSpecified)
{
    const XMLDOMAttribute attribute(IXMLDOMAttributePtr(XMLDOMNamedNodeMap(root().getAttributes()).getNamedItem(L"a")));
    // True is expected for an attribute written out in the text, so here it does not mean that the
    // value came from a DTD default.
    EXPECT_TRUE(attribute.getIsDefault());
    EXPECT_EQ(attribute.getName(), L"a");
    EXPECT_EQ(std::get<std::wstring>(attribute.getValue()), L"1");
    EXPECT_EQ(attribute.getNodeTypeString(), L"attribute");
    // An attribute reports no parent, although it was reached through the root's attribute map.
    EXPECT_FALSE(attribute.getParentNode());
}

TEST_F(DomNode, askingANodeForAnInterfaceItLacksFails)
{
    const IXMLDOMNodePtr text = XMLDOMNode(root().firstChild()).nextSibling();
    try {
        // Converting between interface pointers asks the node for the other interface, and the
        // constructor throws when the node does not have it.
        const IXMLDOMElementPtr element(text);
        FAIL() << "no exception";
    } catch (const DomError& error) {
        EXPECT_THAT(messageOf(error), HasSubstr("'QueryInterface(IXMLDOMElement)': No such interface supported @ "));
    }
    // An empty pointer converts to another empty pointer without an error; only a real node of the
    // wrong kind throws.
    EXPECT_FALSE(IXMLDOMElementPtr(IXMLDOMNodePtr()));
    EXPECT_TRUE(IXMLDOMTextPtr(text));
    EXPECT_TRUE(IXMLDOMCharacterDataPtr(text));
}

TEST_F(DomNode, anEmptyWrapperFailsInsteadOfCrashing)
{
    const XMLDOMNode empty;
    EXPECT_THROW(empty.getNodeName(), DomError);
    EXPECT_THROW(empty.setText(L"x"), DomError);
    EXPECT_THROW(XMLDOMElement().setAttribute(L"a", L"b"), DomError);
    // A wrapper built from an empty pointer can be constructed; the error comes at the first call
    // that needs the object.
    EXPECT_THROW(XMLDOMNamedNodeMap(IXMLDOMNamedNodeMapPtr()).getLength(), DomError);
}

TEST_F(DomNode, insertionThatBreaksTheTreeFails)
{
    const XMLDOMElement element = root();
    const XMLDOMNode first(element.firstChild());
    const XMLDOMNode text(first.nextSibling());
    XMLDOMDocument other;
    // Each case holds an insertion to run later and a part of the message it must raise, so that a
    // failure for some other reason does not pass.
    const struct {
        const char* what;
        std::function<void()> insert;
        const char* message;
    } cases[] = {
        {"child under text", [&] { text.appendChild(document.createElement(L"x")); }, "cannot have children"},
        {"element into itself", [&] { first.appendChild(element.getInterface()); }, "itself or its descendants"},
        {"node of another document", [&] { element.appendChild(other.createElement(L"x")); }, "another document"},
        {"second document element", [&] { document.appendChild(document.createElement(L"x")); }, "one top level"},
        {"text at the top", [&] { document.appendChild(document.createText(L"x")); }, "cannot be inserted"},
        {"declaration in an element", [&] { element.appendProcessingInstruction(L"xml", L"version=\"1.0\""); },
         "only at the top"},
        {"reference of another parent", [&] { first.insertBefore(document.createElement(L"x"), text.getInterface()); },
         "not a child"},
        {"invalid name", [&] { document.createElement(L"two words"); }, "not a valid XML name"},
    };
    // Taken before the loop and compared after it: a rejected insertion must leave the document as
    // it was, not half changed.
    const std::wstring before = document.getXML();
    for (const auto& testCase : cases) {
        try {
            testCase.insert();
            ADD_FAILURE() << testCase.what << ": no exception";
        } catch (const DomError& error) {
            EXPECT_THAT(messageOf(error), HasSubstr(testCase.message)) << testCase.what;
        }
    }
    EXPECT_EQ(document.getXML(), before);
}

TEST_F(DomNode, holdersStayValidAfterTheirNodesLeaveTheTree)
{
    XMLDOMNode removed;
    {
        XMLDOMDocument local;
        ASSERT_TRUE(local.loadXML(L"<a><b>kept</b><c/></a>"));
        const XMLDOMElement a(local.getRootNode());
        // removed is declared outside the block, so this node outlives the document object it was
        // parsed by.
        removed = XMLDOMNode(a.removeChild(a.firstChild()));
        const XMLDOMNode c(a.firstChild());
        // Setting the text drops the remaining child c while a wrapper still holds it; it must
        // stay readable but have no parent.
        a.setText(L"replaced");
        EXPECT_EQ(c.getNodeName(), L"c");
        EXPECT_FALSE(c.getParentNode());
        local.unload();
    }
    EXPECT_EQ(removed.getXML(), L"<b>kept</b>");
    EXPECT_FALSE(removed.getParentNode());
}

TEST_F(DomNode, adjacentTextNodesStaySeparate)
{
    const XMLDOMElement element(document.createElement(L"p"));
    const XMLDOMNode one(element.appendText(L"one "));
    const XMLDOMNode two(element.appendText(L"two"));
    // Two text nodes in a row are not merged when appended, so the change to the second below
    // leaves the first alone. The element's text is the two joined, "one " and "2".
    EXPECT_EQ(element.getNodes()->getLength(), 2);
    two.setText(L"2");
    EXPECT_EQ(one.getText(), L"one ");
    EXPECT_EQ(element.getText(), L"one 2");
}

TEST_F(DomNode, replaceAndRemoveChildReturnTheOldChild)
{
    const XMLDOMElement element = root();
    const IXMLDOMNodePtr first = element.firstChild();
    const IXMLDOMNodePtr old = element.replaceChild(document.createComment(L"c"), first);
    EXPECT_TRUE(old.sameNode(first));
    EXPECT_EQ(childNames(element), L"#comment|#text|last");
    const IXMLDOMNodePtr removed = element.removeChild(element.lastChild());
    EXPECT_EQ(XMLDOMNode(removed).getNodeName(), L"last");
    EXPECT_EQ(childNames(element), L"#comment|#text");
    // The node was already taken out, so it is no longer a child and cannot be removed again.
    EXPECT_THROW(element.removeChild(removed), DomError);
}

TEST_F(DomNode, fragmentInsertsItsChildren)
{
    const XMLDOMNode fragment(document.createDocumentFragment());
    fragment.appendChild(document.createElement(L"x"));
    fragment.appendChild(document.createElement(L"y"));
    const XMLDOMElement element = root();
    // The fragment itself never enters the tree: its children move in front of the reference in
    // their order, which leaves the fragment empty.
    element.insertBefore(fragment.getInterface(), element.lastChild());
    EXPECT_EQ(childNames(element), L"first|#text|x|y|last");
    EXPECT_FALSE(fragment.getHasChildNodes());
}

TEST_F(DomNode, characterDataCountsUtf16Units)
{
    // The emoji takes two UTF-16 units, so the length is 1 + 2 + 1 = 4 and "b" is at offset 3.
    // Where wchar_t has 32 bits the same text is three wide characters, so these offsets are not
    // indexes into a std::wstring.
    const XMLDOMCharacterData text(document.createText(L"a\U0001F600b"));
    EXPECT_EQ(text.getLength(), 4);
    EXPECT_EQ(text.substringData(1, 2), L"\U0001F600");
    // A count that runs past the end is cut to what is left. An offset equal to the length gives
    // empty text, and only an offset beyond it throws.
    EXPECT_EQ(text.substringData(3, 10), L"b");
    EXPECT_EQ(text.substringData(4, 1), L"");
    EXPECT_THROW(text.substringData(5, 1), DomError);
    text.insertData(3, L"-");
    text.appendData(L"!");
    EXPECT_EQ(text.getData(), L"a\U0001F600-b!");
    // Units 1 and 2 are the whole emoji, so "x" takes its place and gives "ax-b!"; deleting one
    // unit at 0 then leaves "x-b!".
    text.replaceData(1, 2, L"x");
    text.deleteData(0, 1);
    EXPECT_EQ(text.getData(), L"x-b!");
    // Deleting from beyond the end changes nothing, unlike substringData, which throws for such an
    // offset.
    text.deleteData(10, 1);
    EXPECT_EQ(text.getData(), L"x-b!");

    const XMLDOMComment comment(document.createComment(L"note"));
    comment.appendData(L"s");
    EXPECT_EQ(comment.getXML(), L"<!--notes-->");
}

TEST_F(DomNode, namesAndValuesFollowTheNodeKind)
{
    ASSERT_TRUE(document.loadXML(L"<p:a xmlns:p=\"urn:p\" p:x=\"1\"><?pi data?><![CDATA[<c>]]><!--n--></p:a>"));
    const XMLDOMElement element(document.getRootNode());
    EXPECT_EQ(element.getNodeName(), L"p:a");
    EXPECT_EQ(element.getBaseName(), L"a");
    EXPECT_EQ(element.getPrefix(), L"p");
    EXPECT_EQ(element.getNamespaceURI(), L"urn:p");
    // An element has no value of its own, which shows as std::monostate rather than as an empty
    // string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(element.getNodeValue()));
    const XMLDOMNode pi(element.firstChild());
    EXPECT_EQ(pi.getNodeName(), L"pi");
    EXPECT_EQ(std::get<std::wstring>(pi.getNodeValue()), L"data");
    const XMLDOMNode cdata(pi.nextSibling());
    EXPECT_EQ(cdata.getNodeName(), L"#cdata-section");
    EXPECT_EQ(cdata.getText(), L"<c>");
    EXPECT_EQ(XMLDOMNode(cdata.nextSibling()).getNodeTypeString(), L"comment");
    EXPECT_EQ(XMLDOMNode(document.getInterface()).getNodeName(), L"#document");
    // The qualified lookup takes the local name and the namespace URI, and must find the same
    // attribute as the prefixed name p:x.
    EXPECT_EQ(XMLDOMNamedNodeMap(element.getAttributes())
                  .getQualifiedItem(L"x", L"urn:p")
                  .sameNode(XMLDOMNamedNodeMap(element.getAttributes()).getNamedItem(L"p:x")),
              true);
}

TEST_F(DomNode, selectNodesEvaluatesXPathFromTheNode)
{
    ASSERT_TRUE(document.loadXML(L"<s xmlns:q=\"urn:q\"><t n=\"A\"/><t n=\"B\"/><q:v/></s>"));
    const XMLDOMElement element(document.getRootNode());
    const IXMLDOMNodeListPtr tables = element.selectNodes(L"t/@n");
    ASSERT_EQ(tables->getLength(), 2);
    // nextNode() moves a cursor kept in the list, so the order of these calls matters; past the
    // last item it gives an empty pointer.
    EXPECT_EQ(XMLDOMNode(tables->nextNode()).getText(), L"A");
    EXPECT_EQ(XMLDOMNode(tables->nextNode()).getText(), L"B");
    EXPECT_FALSE(tables->nextNode());
    // The prefix q is declared only in the document itself, and the expression can use it without
    // further setup.
    EXPECT_EQ(XMLDOMNode(element.selectNode(L"q:v")).getNodeName(), L"q:v");
    EXPECT_FALSE(element.selectNode(L"missing"));
    // No match is a normal result, but a malformed expression throws, and so does count(t), whose
    // result is a number and not a set of nodes.
    EXPECT_THROW(element.selectNodes(L"t[["), DomError);
    EXPECT_THROW(element.selectNodes(L"count(t)"), DomError);
}

TEST_F(DomNode, namedNodeMapIteratesAndRemoves)
{
    const XMLDOMNamedNodeMap attributes(root().getAttributes());
    EXPECT_EQ(XMLDOMNode(attributes.nextNode()).getNodeName(), L"a");
    EXPECT_EQ(XMLDOMNode(attributes.nextNode()).getNodeName(), L"empty");
    EXPECT_FALSE(attributes.nextNode());
    // The map keeps its own position, and reset() puts it back before the first attribute.
    attributes.reset();
    EXPECT_EQ(XMLDOMNode(attributes.nextNode()).getNodeName(), L"a");
    IXMLDOMNodeListPtr enumerator;
    attributes.getEnumerator(&enumerator);
    ASSERT_TRUE(enumerator);
    EXPECT_EQ(enumerator->getLength(), 2);

    const IXMLDOMNodePtr removed = attributes.removeNamedItem(L"a");
    EXPECT_EQ(XMLDOMNode(removed).getText(), L"1");
    EXPECT_FALSE(attributes.removeNamedItem(L"a"));
    EXPECT_EQ(attributes.getLength(), 1);
    // The removed attribute can be put back, and a fresh wrapper of the root sees it: the map
    // works on the element's own attributes, not on a copy.
    attributes.setNamedItem(removed);
    EXPECT_EQ(root().getNodeAttributeValue(L"a"), L"1");
    EXPECT_THROW(attributes.setNamedItem(root().firstChild()), DomError);
}

} // namespace
