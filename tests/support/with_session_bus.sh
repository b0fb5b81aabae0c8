#!/bin/sh
# Runs a test program on a private session bus (dbus-run-session), naming in
# TOVRIN_DBUSMOCK_PYTHON a Python that has python3-dbusmock, for the tests that talk to a mock
# notification service. Without either tool the program runs as it is and those tests skip
# themselves with a message. Listing the tests needs no bus.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
for python in /usr/bin/python3 python3; do
  if command -v "$python" >/dev/null 2>&1 && "$python" -c 'import dbusmock' 2>/dev/null; then
    TOVRIN_DBUSMOCK_PYTHON=$(command -v "$python")
    export TOVRIN_DBUSMOCK_PYTHON
    break
  fi
done
if command -v dbus-run-session >/dev/null 2>&1 && [ -n "${TOVRIN_DBUSMOCK_PYTHON:-}" ]; then
  exec dbus-run-session -- "$@"
fi
unset TOVRIN_DBUSMOCK_PYTHON
echo "with_session_bus.sh: dbus-run-session or python3-dbusmock is missing; the session bus tests skip" >&2
exec "$@"
