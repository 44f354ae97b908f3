#include "placeholder_views.h"

#include "command_ids.h"
#include "model_table.h"
#include "test_data.h"
#include "texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget *makeParamList(QWidget *parent) {
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderLabels(
        {QString::fromUtf8(vl::kParamListHeaders[0]), QString::fromUtf8(vl::kParamListHeaders[1])});
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

void fillParamList(QTreeWidget *list, const vl::MeterParam *block, int devType) {
    list->clear();
    vl::ParamTexts texts = vl::formatParamTexts(block, devType);
    for (const vl::ParamRow &row : vl::paramRows(block ? &texts : nullptr, devType))
        list->addTopLevelItem(
            new QTreeWidgetItem({QString::fromStdString(row.name), QString::fromStdString(row.text)}));
}

} // namespace

CQD310View::CQD310View(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    state_ = new QLabel(this);
    readings_ = new QLabel(this);
    readings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(state_);
    layout->addWidget(readings_);

    auto *buttons = new QHBoxLayout;
    const struct {
        const char *text;
        int id;
    } kButtons[] = {{"Query Refresh", vl::kCmdRefreshQuery},     {"Set Time", vl::kCmdSetTime},
                    {"Read Parameters", vl::kCmdReadParameters}, {"Set Parameters", vl::kCmdSetParameters},
                    {"Data Download", vl::kCmdDataDownload},     {"Stop Recording", vl::kCmdStopRecording}};
    for (const auto &b : kButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QStringLiteral("cmd%1").arg(b.id));
        int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { emit commandRequested(id); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *lists = new QHBoxLayout;
    settingList_ = makeParamList(this);
    testList_ = makeParamList(this);
    lists->addWidget(settingList_);
    lists->addWidget(testList_);
    layout->addLayout(lists, 1);
    UpdataControl(false, false, 0);
}

void CQD310View::UpdataControl(bool connected, bool statusOk, int devType) {
    state_->setText(
        connected ? QStringLiteral("Logger: %1 %2")
                        .arg(QString::fromLatin1(vl::modelPrefix(devType)),
                             statusOk ? QStringLiteral("(answering)") : QStringLiteral("(not answering)"))
                  : QStringLiteral("No logger connected. Use Communication > Connect."));
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(connected || b->objectName() == "cmd32798");
}

void CQD310View::RefreshDisp(const vl::MeterStatus &status, int devType) {
    vl::ReadingTexts t = vl::formatReadingTexts(status, devType);
    QStringList parts;
    auto add = [&parts](const std::string &s) {
        if (!s.empty())
            parts << QString::fromStdString(s);
    };
    add(t.dateText);
    add(t.recordText);
    add(t.temperatureText);
    add(t.humidityText);
    add(t.pressureText);
    add(t.diffPressureText);
    add(t.soundText);
    add(t.flowText);
    add(t.co2Text);
    add(t.hchoText);
    readings_->setText(parts.join(QStringLiteral("   ")));
}

void CQD310View::showSettingBlock(const vl::MeterParam *block, int devType) {
    fillParamList(settingList_, block, devType);
}

void CQD310View::showTestBlock(const vl::MeterParam *block, int devType) {
    fillParamList(testList_, block, devType);
}

QString CQD310View::stateText() const {
    return state_->text();
}

int CQD310View::settingRowCount() const {
    return settingList_->topLevelItemCount();
}

CDataView::CDataView(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    summary_ = new QLabel(tr("No record loaded. Use File > Open... to open a record file."), this);
    params_ = makeParamList(this);
    layout->addWidget(summary_);
    layout->addWidget(params_, 1);
}

void CDataView::LoadTest(const vl::TestData *test) {
    test_ = test;
    if (!test) {
        params_->clear();
        summary_->setText(tr("No record loaded."));
        return;
    }
    vl::MeterParam block = test->param();
    fillParamList(params_, &block, test->devType);
    summary_->setText(QStringLiteral("%1 records, model %2")
                          .arg(test->decodedCount)
                          .arg(QString::fromLatin1(vl::modelPrefix(test->devType))));
}

QString CDataView::summaryText() const {
    return summary_->text();
}

int CDataView::parameterRowCount() const {
    return params_->topLevelItemCount();
}
