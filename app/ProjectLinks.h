// Web pages and mail addresses of the project, the defaults of the program's links. The project has no site
// of its own: every address is empty, and the program hides or leaves unlinked what would go there.
#pragma once

#define ORVO_HOME_PAGE L""
#define ORVO_FAQ_PAGE L""
#define ORVO_DOWNLOADS_PAGE L""
#define ORVO_BUG_SEARCH_PAGE L""
#define ORVO_SUPPORT_EMAIL L""
#define ORVO_ADMIN_EMAIL L""
#define ORVO_DIFF_REPORT_WWW_IMAGES L""
