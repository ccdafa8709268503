'use strict';
// The image host: files put through the control API under "/files/...", and
// every uploaded object under "/files/<key>". Any query (such as the image
// view "?imageView2/1/w/<W>/h/<H>") serves the original bytes.

const PREFIX = '/files/';

function decodePath(path) {
  try {
    return decodeURIComponent(path);
  } catch (e) {
    return path;
  }
}

class ImageHost {
  constructor(upload) {
    this.upload = upload;
    this.files = new Map();   // decoded path -> {data, content_type}
  }

  static normalise(path) {
    const p = decodePath(String(path));
    return p.startsWith('/') ? p : PREFIX + p;
  }

  static owns(path) {
    return path.startsWith(PREFIX);
  }

  put(path, data, contentType) {
    this.files.set(ImageHost.normalise(path), { data, content_type: contentType || 'application/octet-stream' });
  }

  clear() {
    this.files.clear();
  }

  lookup(path) {
    const decoded = decodePath(path);
    const file = this.files.get(decoded);
    if (file) return file;
    if (decoded.startsWith(PREFIX)) {
      const object = this.upload.object(decoded.slice(PREFIX.length));
      if (object) return { data: object.data, content_type: object.mime_type };
    }
    return null;
  }

  // Put files are served on any path; uploaded objects under "/files/".
  handle(req, path) {
    const file = this.lookup(path);
    if (!file) {
      if (!ImageHost.owns(path)) return null;
      return { status: 404, headers: { 'Content-Type': 'application/json' }, body: Buffer.from('{"error":"no such file"}') };
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      return { status: 405, headers: { 'Content-Type': 'application/json' }, body: Buffer.from('{"error":"read only"}') };
    }
    return { status: 200, headers: { 'Content-Type': file.content_type }, body: file.data };
  }
}

module.exports = { ImageHost };
