'use strict';
// A Socket.IO client driven line by line from a test: every stdin line is one
// JSON command, every stdout line one JSON report.
//   {"cmd":"connect","id":"a","url":"https://127.0.0.1:P/chat","path":"/socket.io/",
//    "ca":"/x/ca.pem","cookie":"k=v","query":{},"reconnection":false}
//   {"cmd":"emit","id":"a","event":"kqComProto","binary_base64":"..."}
//   {"cmd":"close","id":"a"}
// Reports: connect, connect_error (message), disconnect (reason), event
// (event, binary_base64 of each argument), error (message).
const fs = require('fs');
const readline = require('readline');
const { io } = require('socket.io-client');

const sockets = new Map();

function report(value) {
  process.stdout.write(`${JSON.stringify(value)}\n`);
}

function binaryOf(arg) {
  if (Buffer.isBuffer(arg)) return arg.toString('base64');
  if (arg instanceof ArrayBuffer) return Buffer.from(arg).toString('base64');
  if (ArrayBuffer.isView(arg)) return Buffer.from(arg.buffer, arg.byteOffset, arg.byteLength).toString('base64');
  return null;
}

function connect(c) {
  const socket = io(c.url, {
    path: c.path,
    transports: ['websocket'],
    ca: fs.readFileSync(c.ca),
    extraHeaders: c.cookie ? { cookie: c.cookie } : {},
    query: c.query || {},
    reconnection: c.reconnection === true,
    reconnectionDelay: 100,
    reconnectionDelayMax: 200,
    forceNew: true,
  });
  sockets.set(c.id, socket);
  socket.on('connect', () => report({ id: c.id, type: 'connect' }));
  socket.on('connect_error', (e) => report({ id: c.id, type: 'connect_error', message: e.message }));
  socket.on('disconnect', (reason) => report({ id: c.id, type: 'disconnect', reason }));
  socket.onAny((event, ...args) => report({ id: c.id, type: 'event', event, binary_base64: args.map(binaryOf) }));
}

const commands = {
  connect,
  emit: (c) => sockets.get(c.id).emit(c.event, Buffer.from(c.binary_base64, 'base64')),
  close: (c) => {
    sockets.get(c.id).close();
    sockets.delete(c.id);
    report({ id: c.id, type: 'closed' });
  },
};

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  try {
    const command = JSON.parse(line);
    commands[command.cmd](command);
  } catch (e) {
    report({ type: 'error', message: e.message });
  }
}).on('close', () => process.exit(0));
report({ type: 'ready' });
