#!/usr/bin/python3
"""A python-socketio 5 server over TLS, an independent peer for the client's tests.

    /usr/bin/python3 python_peer.py --cert PEM --key PEM [--port N]

Serves Socket.IO on https://127.0.0.1:<port, a free one by default>/socket.io/ and prints
{"port": N} as its first line on stdout. It is then scripted through one JSON
command per line on stdin, each answered by one JSON line on stdout; it ends
when stdin closes, so a test that dies leaves nothing running.

Namespaces are unknown until a "serve" command names them: a client asking for
an unknown one gets python-socketio's own refusal.

Commands ("op" and its fields):
  serve      nsp, refuse: serve the namespace; while refuse is true, its
             connect handler refuses every client
  connects   nsp: the connect handler's calls: query (decoded), raw_query,
             cookie and whether it refused
  connected  nsp: how many clients are in the namespace
  events     nsp: the events clients emitted, args as {"binary_base64"} or {"json"}
  emit       nsp, event, binary_base64: emits one binary argument to all
  drop       nsp, close_transport: closes the Engine.IO session of every
             client (true) or only disconnects them from the namespace
"""
import argparse
import asyncio
import base64
import json
import ssl
import sys
import urllib.parse

import socketio
from socketio.exceptions import ConnectionRefusedError as Refused
from aiohttp import web


class Peer:
    def __init__(self):
        self.sio = socketio.AsyncServer(async_mode='aiohttp')
        self.refusing = {}  # nsp -> bool; only served namespaces are keys
        self.connect_calls = {}
        self.members = {}  # nsp -> set of sids
        self.received = {}

    def serve(self, nsp, refuse):
        if nsp not in self.refusing:
            self.connect_calls[nsp] = []
            self.members[nsp] = set()
            self.received[nsp] = []
            self.sio.on('connect', self._on_connect(nsp), namespace=nsp)
            self.sio.on('disconnect', self._on_disconnect(nsp), namespace=nsp)
            self.sio.on('*', self._on_event(nsp), namespace=nsp)
        self.refusing[nsp] = refuse
        return {'ok': True}

    def _on_connect(self, nsp):
        def handler(sid, environ):
            raw = environ.get('QUERY_STRING', '')
            query = {k: v[0] for k, v in urllib.parse.parse_qs(raw, keep_blank_values=True).items()}
            refused = self.refusing[nsp]
            self.connect_calls[nsp].append({'query': query, 'raw_query': raw,
                                            'cookie': environ.get('HTTP_COOKIE', ''),
                                            'refused': refused})
            if refused:
                raise Refused('refused by the test')
            self.members[nsp].add(sid)
        return handler

    def _on_disconnect(self, nsp):
        def handler(sid):
            self.members[nsp].discard(sid)
        return handler

    def _on_event(self, nsp):
        def handler(event, sid, *args):
            self.received[nsp].append({'event': event, 'args': [
                {'binary_base64': base64.b64encode(a).decode()} if isinstance(a, bytes) else {'json': a}
                for a in args]})
        return handler

    async def run(self, command):
        op = command['op']
        nsp = command.get('nsp', '/')
        if op == 'serve':
            return self.serve(nsp, bool(command.get('refuse', False)))
        if op == 'connects':
            return self.connect_calls.get(nsp, [])
        if op == 'connected':
            return {'count': len(self.members.get(nsp, ()))}
        if op == 'events':
            return self.received.get(nsp, [])
        if op == 'emit':
            data = base64.b64decode(command.get('binary_base64', ''))
            await self.sio.emit(command['event'], data, namespace=nsp)
            return {'delivered': len(self.members.get(nsp, ()))}
        if op == 'drop':
            sids = list(self.members.get(nsp, ()))
            for sid in sids:
                if command.get('close_transport', True):
                    await self.sio.eio.disconnect(self.sio.manager.eio_sid_from_sid(sid, nsp))
                else:
                    await self.sio.disconnect(sid, namespace=nsp)
            return {'dropped': len(sids)}
        return {'error': 'unknown op ' + op}


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cert', required=True)
    parser.add_argument('--key', required=True)
    parser.add_argument('--port', type=int, default=0)
    args = parser.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    peer = Peer()
    app = web.Application()
    peer.sio.attach(app)
    runner = web.AppRunner(app)
    await runner.setup()
    site = web.TCPSite(runner, '127.0.0.1', args.port, ssl_context=context)
    await site.start()
    port = site._server.sockets[0].getsockname()[1]
    print(json.dumps({'port': port}), flush=True)

    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader(limit=16 * 1024 * 1024)  # a command may carry a large payload
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line:
            break
        try:
            reply = await peer.run(json.loads(line))
        except Exception as e:  # the test reads the error instead of waiting for an answer
            reply = {'error': repr(e)}
        print(json.dumps(reply), flush=True)
    await runner.cleanup()


if __name__ == '__main__':
    asyncio.run(main())
