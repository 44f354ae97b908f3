#!/bin/sh
# Runs a test program on a virtual X display with a real window manager, so that the frame
# and placement are the ones a desktop gives, not the offscreen platform's.
#   under_window_manager.sh PROGRAM [ARGS...]
set -u
exec xvfb-run -a -s "-screen 0 1600x1200x24" sh -c '
  jwm >/dev/null 2>&1 &
  wm=$!
  # The window manager takes the screen a moment after it starts.
  sleep 1
  QT_QPA_PLATFORM=xcb "$@"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' sh "$@"
