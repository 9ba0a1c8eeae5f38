// Web pages and mail addresses of the project, the defaults of the program's links.
#pragma once

#define ORVO_HOME_PAGE L"https://orvo.invalid/"
#define ORVO_FAQ_PAGE L"https://orvo.invalid/faq.htm"
#define ORVO_DOWNLOADS_PAGE L"https://orvo.invalid/downloads.htm"
#define ORVO_BUG_SEARCH_PAGE L"https://orvo.invalid/bugs.htm"
#define ORVO_SUPPORT_EMAIL L"support@orvo.invalid"
#define ORVO_ADMIN_EMAIL L"admin@orvo.invalid"
#define ORVO_DIFF_REPORT_WWW_IMAGES L"https://orvo.invalid/images/diffreport/"
