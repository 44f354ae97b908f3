// The three ways the record list or the trend goes to paper; the Data View hands them to the
// print renderer.
#pragma once

namespace vl {

enum class PrintCommand { Print, PrintDirect, Preview };

} // namespace vl
