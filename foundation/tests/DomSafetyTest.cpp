/*
 * Checks that parsing a document or running a stylesheet does not pull in outside content or write
 * files. The inputs name external entities, DTDs, documents and output files, and the tests look
 * for the effects: text in the result, a file on disk, or a connection to a listener on the
 * loopback address. The listener must exist before the inputs are built, because its port is part
 * of their URLs.
 */
#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMParseError.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace bcb_xmldom;

namespace {

/// A listening socket on the loopback address that tells whether anything connected to it.
class LoopbackListener {
public:
    LoopbackListener()
    {
        // Non-blocking, so that accept() in contacted() returns at once when nobody has connected
        // instead of hanging the test.
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The port stays zero, which lets the kernel pick a free one; getsockname() then writes
        // the chosen port into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on the loopback address";
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    // The object owns the descriptor; a copy would close it a second time.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::wstring url(const std::wstring& file) const
    {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + L"/" + file;
    }

    /// True when a connection is waiting: the kernel accepts it without the server's help.
    bool contacted() const
    {
        // Takes one waiting connection off the queue, so a second call reports only a further one.
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    int socket_ = -1;
    unsigned short port_ = 0;
};

TEST(DomSafety, anExternalEntityIsNotExpanded)
{
    XMLDOMDocument document;
    ASSERT_TRUE(document.load(orvo::testsupport::testDataPath("dom/external-entity.xml").wstring()));
    // The two spaces are those on either side of the reference, which adds no text of its own. The
    // XML on the next line still shows the reference.
    EXPECT_EQ(document.getText(), L"before  after");
    EXPECT_EQ(XMLDOMNode(document.getRootNode()).getXML(), L"<note>before &secret; after</note>");
    std::wstring result;
    XMLDOMDocument stylesheet;
    ASSERT_TRUE(stylesheet.loadXML(L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/"
                                   L"Transform\"><xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                   L"<xsl:value-of select=\".\"/></xsl:template></xsl:stylesheet>"));
    // The stylesheet outputs the text of the whole document, so an entity expanded only during the
    // transformation would be noticed here.
    ASSERT_TRUE(document.transformNode(stylesheet.getInterface(), result));
    EXPECT_EQ(result.find(L"SECRET"), std::wstring::npos);
}

TEST(DomSafety, networkDtdsAndEntitiesAreNeverFetched)
{
    const LoopbackListener listener;
    // Three ways to name an outside resource: the document's DTD, an entity used in the content,
    // and a parameter entity used inside the DTD. Parsing must still succeed without them.
    const std::wstring texts[] = {
        L"<!DOCTYPE r SYSTEM \"" + listener.url(L"r.dtd") + L"\"><r/>",
        L"<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY e SYSTEM \"" + listener.url(L"e.txt") + L"\">]><r>&e;</r>",
        L"<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY % p SYSTEM \"" + listener.url(L"p.dtd") + L"\"> %p;]><r/>",
    };
    for (const std::wstring& xml : texts) {
        XMLDOMDocument document;
        EXPECT_TRUE(document.loadXML(xml)) << XMLDOMParseError(document.getParseError()).getReason();
        // Asked after each text, so that a failure names the text that caused the connection.
        EXPECT_FALSE(listener.contacted()) << xml;
    }
}

TEST(DomSafety, aStylesheetCannotWriteFilesNorReadTheNetwork)
{
    const LoopbackListener listener;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("dom-safety-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path written = directory / "written.txt";
    // The folder "made" is never created by the test, so its existence afterwards would show that
    // the stylesheet had created it.
    const std::filesystem::path folder = directory / "made" / "inside.txt";

    XMLDOMDocument source;
    source.appendElement(L"a");
    const std::wstring start = L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                               L"<xsl:template match=\"/\">";
    const std::wstring end = L"</xsl:template></xsl:stylesheet>";
    const std::wstring bodies[] = {
        L"<xsl:document href=\"" + written.wstring() + L"\" method=\"text\">data</xsl:document>",
        L"<xsl:document href=\"" + folder.wstring() + L"\" method=\"text\">data</xsl:document>",
        L"<xsl:copy-of select=\"document('" + listener.url(L"d.xml") + L"')\"/>",
    };
    for (const std::wstring& body : bodies) {
        XMLDOMDocument stylesheet;
        ASSERT_TRUE(stylesheet.loadXML(start + body + end));
        std::wstring result = L"unchanged";
        // A forbidden access has to fail the whole transformation, not just be skipped, and the
        // caller's string must keep its old content.
        EXPECT_FALSE(source.transformNode(stylesheet.getInterface(), result)) << body;
        EXPECT_EQ(result, L"unchanged");
    }
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(directory / "made"));
    EXPECT_FALSE(listener.contacted());
    std::filesystem::remove_all(directory);
}

} // namespace
