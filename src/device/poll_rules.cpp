/*
 * Runs the status indicator as a two-phase state machine: pick keeps at most one of onSince_ and
 * offSince_ set, and tick reports only changes of picture.
 */
#include "device/poll_rules.h"

namespace vl {

int StatusBlinker::pick(bool statusOk, bool connected, int64_t t) {
    if (!statusOk) {
        // A failed query clears both phases, so the next good query starts a fresh lit phase.
        onSince_ = offSince_ = -1;
        return connected ? kPictureDark : kPictureOffline;
    }
    if (onSince_ == -1 && offSince_ == -1) {
        onSince_ = t;
        return kPictureLit;
    }
    if (onSince_ == -1) {
        if (t - offSince_ <= kDarkMs)
            return kPictureDark;
        offSince_ = -1;
        onSince_ = t;
        return kPictureLit;
    }
    if (offSince_ == -1) {
        // Lit from t=0 stays lit through t=500 and turns dark at t=501.
        if (t - onSince_ <= kLitMs)
            return kPictureLit;
        offSince_ = t;
        onSince_ = -1;
        return kPictureDark;
    }
    return kPictureDark;
}

bool StatusBlinker::tick(bool statusOk, bool connected, int64_t t) {
    int index = pick(statusOk, connected, t);
    if (index == shown_ || index > 9)
        return false;
    shown_ = index;
    return true;
}

} // namespace vl
