// Builds the program's objects and hands over to start-up.
#include "app/AppContext.h"
#include "app/OrvoApplication.h"
#include "app/Startup.h"
#include "app/TApplicationSettings.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "reports/DiffsReportLeftovers.h"
#include "reports/TCreateDiffsReportForm.h"
#include "reports/TCreateSchemaReportWizard.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QCoreApplication>
#include <QDir>

#include <clocale>

// The steps depend on each other: the folder of the executable can be asked for once the
// application object exists, and the context must be filled before runProgram gets it.
int main(int argc, char** argv)
{
    orvo::OrvoApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvo"));
    // Qt's application constructor takes the locale from the environment on Unix, so this follows
    // it and keeps "." as the decimal point of the C number functions.
    std::setlocale(LC_NUMERIC, "C");
    orvo::AppContext context;
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    context.programFolder = folder.toStdWString();
    context.settingsFolder = orvo::findSettingsFolder(QCoreApplication::applicationDirPath().toStdString());
    // The wizard service has to be set before services is handed to the workspace parts below.
    orvo::DbViewServices services = orvo::wiredDbViewServices(context);
    services.schemaReportWizard = orvo::schemaReportWizardService(context);
    context.mainFormParts = orvo::compareUiMainFormParts(context, orvo::workspaceMainFormParts(context, {}, services),
                                                         orvo::diffsReportLauncher(context));
    context.startUpCleanUps.push_back(
        [](const orvo::TApplicationSettings& settings) { orvo::removeDiffsReportLeftovers(settings); });
    return orvo::runProgram(context);
}
