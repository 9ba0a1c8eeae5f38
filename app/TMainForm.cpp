#include "app/TMainForm.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

namespace orvo {

namespace {

constexpr int kDbObjectDatabase = 2;

} // namespace

TMainForm::TMainForm(AppContext& context) : context_(context)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(
        QString::fromStdWString(context_.versionInfo.getInternalName() + L" " + context_.versionInfo.getFileVersion()));
    if (context_.commonResources)
        setWindowIcon(context_.commonResources->ilDbObjects.at(kDbObjectDatabase));
    setCentralWidget(new QWidget(this));
    statusBar();
    resize(758, 506);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TMainForm::~TMainForm() = default;

} // namespace orvo
