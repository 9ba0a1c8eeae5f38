<?xml version="1.0" encoding="UTF-8"?>
<!-- Well-formed, but an expression that is no XPath keeps it from compiling. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <xsl:value-of select="((("/>
  </xsl:template>
</xsl:stylesheet>
