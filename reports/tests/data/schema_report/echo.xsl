<?xml version="1.0" encoding="UTF-8"?>
<!-- Echoes the document it is given inside a page that names the stylesheet (the test writes the name). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes"/>
  <xsl:template match="/">
    <page stylesheet="@NAME@"><xsl:copy-of select="/*"/></page>
  </xsl:template>
</xsl:stylesheet>
