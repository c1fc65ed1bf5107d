'''A stand-in for the desktop portal's global shortcuts, as a python3-dbusmock template.

It answers CreateSession and BindShortcuts the way the portal does: the method returns the
request's handle (named by the caller's handle_token) and the answer follows as that request's
Response signal; a session object with Close is made at the session handle. What it is asked
and does is written to the mock's log, one line each:
    bind ID=TRIGGER ...          the shortcuts BindShortcuts was given, with their preferred triggers
    session closed PATH          the app closed its session
Press(ID), on the mock interface, emits Activated for the shortcut in the latest session.

Parameters: "refuse", the triggers (space-separated, e.g. "CTRL+3") it leaves out of what it
binds, as when the user or the desktop declines them; "decline" (true) answers every bind as
cancelled by the user.
'''

import time

import dbus

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.refuse = set(str(parameters.get('refuse', '')).split())
    mock.decline = bool(parameters.get('decline', False))
    mock.session = None
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))
    mock.AddMethod(MOCK_IFACE, 'Press', 's', '', press)


def press(self, shortcut_id):
    self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}',
                    [dbus.ObjectPath(self.session), shortcut_id, dbus.UInt64(int(time.time() * 1000)),
                     dbus.Dictionary({}, signature='sv')])


def handle(sender, kind, token):
    return f'{MAIN_OBJ}/{kind}/{sender[1:].replace(".", "_")}/{token}'


def respond(self, request, response, results):
    self.EmitSignalDetailed(REQUEST_IFACE, 'Response', 'ua{sv}',
                            [dbus.UInt32(response), dbus.Dictionary(results, signature='sv')],
                            {'path': request})


def close_session(self):
    self.log(f'session closed {self.path}')


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    request = handle(sender, 'request', options['handle_token'])
    session = handle(sender, 'session', options['session_handle_token'])
    self.AddObject(session, SESSION_IFACE, {}, [('Close', '', '', close_session)])
    self.session = session
    respond(self, request, 0, {'session_handle': dbus.String(session)})
    return dbus.ObjectPath(request)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    request = handle(sender, 'request', options['handle_token'])
    self.log('bind ' + ' '.join(f'{i}={s.get("preferred_trigger", "")}' for i, s in shortcuts))
    if self.decline:
        respond(self, request, 1, {})
        return dbus.ObjectPath(request)
    bound = [dbus.Struct((i, dbus.Dictionary({'description': s['description'],
                                              'trigger_description': s.get('preferred_trigger', '')},
                                             signature='sv')), signature='sa{sv}')
             for i, s in shortcuts if s.get('preferred_trigger', '') not in self.refuse]
    respond(self, request, 0, {'shortcuts': dbus.Array(bound, signature='(sa{sv})')})
    return dbus.ObjectPath(request)
