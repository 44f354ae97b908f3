// A small record file for the window tests: a test of one model whose samples all hold the
// same bytes, started at a fixed time, written as Cellar.QDRec into a folder of the test's.
#pragma once

#include "model/meter_param.h"
#include "model/record_file.h"
#include "model/recording_data.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

inline QString writeCellarRecord(const QString &folder, int testRecords, int model) {
    auto buffer = std::make_unique<vl::DownloadBuffer>();
    buffer->fill(0);
    std::memset(buffer->data() + vl::kTestHeaderSize, 0x35, buffer->size() - vl::kTestHeaderSize);
    vl::MeterParam block;
    block.testRecords = testRecords;
    block.intervalValue = 1;
    block.intervalUnit = 1;
    block.startTime = 1700000000;
    const vl::ParamWire bytes = vl::paramBytes(block);
    std::memcpy(buffer->data() + 8, bytes.data(), bytes.size());
    const QString path = QDir(folder).filePath(QStringLiteral("Cellar.QDRec"));
    EXPECT_TRUE(vl::writeRecordFile(QFile::encodeName(path).toStdString(), *buffer, model));
    return path;
}
