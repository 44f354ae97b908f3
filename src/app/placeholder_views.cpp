/*
 * Builds the Data View page as a summary label above a two-column list of a test's parameters.
 * LoadTest fills both from a TestData, or clears them for null, and the two query methods read
 * them back.
 */
#include "placeholder_views.h"

#include "model_table.h"
#include "test_data.h"
#include "texts.h"

#include <QHeaderView>
#include <QLabel>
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
    // The name column sizes itself to its longest entry.
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

void fillParamList(QTreeWidget *list, const vl::MeterParam *block, int devType) {
    list->clear();
    vl::ParamTexts texts = vl::formatParamTexts(block, devType);
    // The texts are formatted even for a null block, but paramRows receives them only when a block
    // was given.
    for (const vl::ParamRow &row : vl::paramRows(block ? &texts : nullptr, devType))
        list->addTopLevelItem(
            new QTreeWidgetItem({QString::fromStdString(row.name), QString::fromStdString(row.text)}));
}

} // namespace

CDataView::CDataView(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    summary_ = new QLabel(tr("No record loaded. Use File > Open... to open a record file."), this);
    params_ = makeParamList(this);
    layout->addWidget(summary_);
    layout->addWidget(params_, 1);
}

void CDataView::LoadTest(const vl::TestData *test) {
    // The pointer is stored before the null check, so a null test also clears what test() returns.
    test_ = test;
    if (!test) {
        params_->clear();
        summary_->setText(tr("No record loaded."));
        return;
    }
    // A local copy of the parameter block, so that fillParamList can take its address; it does not
    // outlive this call.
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
