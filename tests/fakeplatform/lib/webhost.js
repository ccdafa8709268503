'use strict';
// The web application's meeting and report pages under "server/web_root"
// (the origin's "/"), for the client's embedded web views. Every request is recorded like
// any other, cookies included, so a test reads what a page received from
// GET /requests. The server certificate also names "localhost", which serves
// as a second origin of the same server.
//
//   GET  /meeting/room.html           a meeting page
//   GET  /meeting/devices.html        asks for camera and microphone, and
//                                     frames devices-frame.html from the
//                                     other origin, which asks the same
//   GET  /meeting/devices-frame.html
//   POST /meeting/outcome?frame=top|frame&result=<granted or error name>
//                                     where the pages report their answers
//   GET  /vledu/activityPage?activityId=<id>&fileId=<id>&...
//                                     the page of a finished report

const PREFIX = '/meeting/';
const REPORT_PAGE = '/vledu/activityPage';

function html(body, title = '视频会议') {
  return { status: 200, headers: { 'Content-Type': 'text/html; charset=utf-8' },
    body: Buffer.from(`<!DOCTYPE html><html><head><meta charset="utf-8"><title>${title}</title>
<style>body{margin:0;font-family:sans-serif;background:#1f2d3d;color:#fff}
main{padding:48px}h1{font-weight:normal;font-size:28px}iframe{border:0;width:480px;height:120px}</style>
</head><body><main>${body}</main></body></html>`) };
}

// Asks for both devices and reports what the browser answered.
function askDevices(frame) {
  return `<p id="outcome">…</p><script>
function report(result) {
  document.getElementById('outcome').textContent = result;
  fetch('/meeting/outcome?frame=${frame}&result=' + encodeURIComponent(result), { method: 'POST' });
}
navigator.mediaDevices.getUserMedia({ audio: true, video: true })
  .then(function (stream) { stream.getTracks().forEach(function (t) { t.stop(); }); report('granted'); })
  .catch(function (e) { report(e.name || 'error'); });
</script>`;
}

class WebHost {
  constructor(ctx) {
    this.ctx = ctx;
  }

  static owns(path) {
    return path.startsWith(PREFIX) || path === REPORT_PAGE;
  }

  handle(request) {
    const { method, path } = request;
    if (!WebHost.owns(path)) return null;
    if (method === 'GET' && path === REPORT_PAGE) {
      const q = new Map(request.query);
      const id = String(q.get('activityId') || '').replace(/[^0-9]/g, '');
      return html(`<h1>报告回放</h1><p id="report">报告 ${id}</p>`, '报告回放');
    }
    if (method === 'POST' && path === '/meeting/outcome') return { status: 204, headers: {}, body: Buffer.alloc(0) };
    if (method !== 'GET') return null;
    switch (path) {
      case '/meeting/room.html':
        return html('<h1>青禾教育研究院 · 教研例会</h1><p>会议进行中</p>');
      case '/meeting/devices.html':
        return html(`<h1>设备检测</h1>${askDevices('top')}
<iframe allow="camera; microphone" src="https://localhost:${this.ctx.port()}/meeting/devices-frame.html"></iframe>`);
      case '/meeting/devices-frame.html':
        return html(askDevices('frame'));
      default:
        return null;
    }
  }
}

module.exports = { WebHost };
