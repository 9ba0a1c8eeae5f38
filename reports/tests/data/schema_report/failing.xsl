<?xml version="1.0" encoding="UTF-8"?>
<!-- Stops every transformation with a message naming the root element's "name" attribute. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <xsl:message terminate="yes">stopped at <xsl:value-of select="*/@name"/></xsl:message>
  </xsl:template>
</xsl:stylesheet>
