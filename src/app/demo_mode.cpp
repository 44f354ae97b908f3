/*
 * Turns a --demo value into model codes and builds an emulated bus with one demo logger per code.
 * parseDemoModels runs first, and the list it fills is what makeDemoBus takes.
 */
#include "app/demo_mode.h"

#include "model/model_table.h"

#include <QStringList>

namespace vl {

bool parseDemoModels(const QString &value, std::vector<int> &models, QString &error) {
    models.clear();
    // A blank or all-space value gives the single default model rather than an error.
    if (value.trimmed().isEmpty()) {
        models.push_back(kDefaultDemoModel);
        return true;
    }
    for (const QString &raw : value.split(',')) {
        QString item = raw.trimmed();
        bool isNumber = false;
        int code = item.toInt(&isNumber);
        // A non-numeric item is compared, ignoring case, with each model's prefix, and the last
        // match wins. With no match, code stays 0 for the check below.
        if (!isNumber) {
            code = 0;
            for (int m = 1; m <= kModelCount; ++m)
                if (item.compare(QString::fromLatin1(modelPrefix(m)), Qt::CaseInsensitive) == 0)
                    code = m;
        }
        // On the first rejected item, models keeps only the items before it, so callers must go by
        // the return value.
        if (!isKnownModel(code)) {
            error = QStringLiteral("Unknown logger model \"%1\": use 1 to %2 or a name such as QD310.")
                        .arg(item)
                        .arg(kModelCount);
            return false;
        }
        models.push_back(code);
    }
    return true;
}

std::unique_ptr<EmulatedBus> makeDemoBus(DeviceClock &clock, const std::vector<int> &models,
                                         int hostZoneMinutes) {
    auto bus = std::make_unique<EmulatedBus>(clock);
    // Each list entry attaches its own logger, started from the clock's current UTC seconds and
    // the host's offset.
    for (int m : models)
        attachDemoLogger(*bus, m, clock.utcSeconds(), hostZoneMinutes);
    return bus;
}

} // namespace vl
