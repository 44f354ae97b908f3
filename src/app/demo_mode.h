// Demo mode: `ventrolog --demo[=MODEL[,MODEL...]]` attaches emulated loggers instead of
// the USB bus, so every command can be tried without hardware.
#pragma once

#include "device/device_clock.h"
#include "device/logger_emulator.h"

#include <QString>
#include <memory>
#include <vector>

namespace vl {

// The model a demo logger plays when --demo names none.
constexpr int kDefaultDemoModel = 6;

// The models of a --demo value: model codes 1..11 or product names ("QD310"), separated
// by commas; an empty value gives the default model. False with a message on a bad name.
bool parseDemoModels(const QString &value, std::vector<int> &models, QString &error);

// An emulated bus with a set-up demo logger of each model.
std::unique_ptr<EmulatedBus> makeDemoBus(DeviceClock &clock, const std::vector<int> &models,
                                         int hostZoneMinutes);

} // namespace vl
