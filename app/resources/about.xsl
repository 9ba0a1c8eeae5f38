<?xml version="1.0" encoding="UTF-8"?>
<!-- The about page, made from the about document. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:template match="/about-orvo">
    <xsl:variable name="home" select="environment/home-url"/>
    <html>
      <head>
        <title>About ORVO</title>
      </head>
      <body bgcolor="#ffffff" style="font-family: sans-serif; font-size: 9pt;">
        <table cellspacing="0" cellpadding="4">
          <tr>
            <td valign="middle">
              <span style="font-size: 28pt; font-weight: bold; color: #1f5fa8;">
                <xsl:value-of select="program/short-name"/>
              </span>
            </td>
            <td valign="middle">
              <span style="font-size: 12pt; color: #404040;">
                <xsl:value-of select="program/long-name"/>
              </span>
            </td>
          </tr>
        </table>
        <hr/>
        <p>
          <xsl:choose>
            <xsl:when test="string($home) != ''">
              <a href="{$home}" target="_blank"><b><xsl:value-of select="program/long-name"/></b></a>
            </xsl:when>
            <xsl:otherwise>
              <b><xsl:value-of select="program/long-name"/></b>
            </xsl:otherwise>
          </xsl:choose>
        </p>
        <p>Copyright &#169; <xsl:value-of select="environment/copyright"/></p>
        <p>
          <b><xsl:value-of select="program/short-name"/>&#160;<xsl:value-of select="program/version"/></b>
          Built on <xsl:value-of select="program/build-date"/>
        </p>
        <hr/>
        <p style="font-size: 8pt;">This program uses the following libraries, each under its own licence:</p>
        <ul style="font-size: 8pt;">
          <li>Qt: GNU Lesser General Public License, version 3 (<a href="https://www.qt.io/licensing/" target="_blank">https://www.qt.io/licensing/</a>)</li>
          <li>libzip: 3-clause BSD licence (<a href="https://libzip.org/" target="_blank">https://libzip.org/</a>)</li>
          <li>zlib: zlib licence (<a href="https://zlib.net/" target="_blank">https://zlib.net/</a>)</li>
          <li>Expat: MIT licence (<a href="https://libexpat.github.io/" target="_blank">https://libexpat.github.io/</a>)</li>
          <li>libxml2 and libxslt: MIT licence (<a href="https://gitlab.gnome.org/GNOME/libxml2" target="_blank">https://gitlab.gnome.org/GNOME/libxml2</a>)</li>
          <li>SQLite: public domain (<a href="https://sqlite.org/" target="_blank">https://sqlite.org/</a>)</li>
          <li>ICU: Unicode licence (<a href="https://icu.unicode.org/" target="_blank">https://icu.unicode.org/</a>)</li>
        </ul>
        <p style="font-size: 8pt;"><a href="orvo:about">Back to the top</a></p>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
