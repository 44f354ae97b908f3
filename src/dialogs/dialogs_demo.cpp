// Shows one dialog to look at by eye: dialogs_demo setparam MODEL [TEST-NAME] | wait | select.
// A test name given is typed into its field, so a refused value can be seen marked.
#include "dialogs/device_picker_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstring>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const char *what = argc > 1 ? argv[1] : "setparam";
    if (std::strcmp(what, "wait") == 0) {
        vl::ProgressDialog wait;
        wait.startWait(nullptr, "Downloading, please wait...", 600);
        wait.setProgress("50%(300/600)", 300);
        return app.exec();
    }
    if (std::strcmp(what, "select") == 0)
        return vl::chooseDeviceDialog(nullptr, {"QD310 Temperature Logger", "QD320 Logger", "QD360 Logger"});
    const int model = argc > 2 ? std::atoi(argv[2]) : 1;
    vl::SetParametersDialog dlg(vl::MeterParam{}, model, 0);
    dlg.show();
    if (argc > 3) {
        QLineEdit *name = dlg.edit(vl::ParamField::TestName);
        name->setFocus();
        name->selectAll();
        name->insert(QString::fromLocal8Bit(argv[3]));
    }
    return app.exec();
}
