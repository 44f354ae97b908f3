// Marks a core text that the window shows in the user's language: the window looks it up
// with QCoreApplication::translate(context, text). Files and the command-line tool use the
// text as it stands.
#pragma once

#define VL_UI_TEXT(context, text) text
