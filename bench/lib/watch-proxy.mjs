// A loopback forwarder in front of the program's server that puts a script first into the views
// it passes on, for a browser that is started on an address and cannot be given a script before
// its first page runs (an app window started with the launcher's arguments). Every other answer
// goes through as the server gave it, headers and encoding included: a 304 stays a 304, and the
// browser keeps and revalidates what it would keep from the server. The script reports to the
// forwarder by posting to REPORT_PATH, which the server never sees.
import http from 'node:http';
import { brotliDecompressSync } from 'node:zlib';

export const REPORT_PATH = '/bench-report';

// Starts forwarding to `upstream` (http://127.0.0.1:N/); resolves to { url, stop() }. `script` is
// put first into the head of every HTML answer; `onReport(text)` gets each report's body.
export async function startWatchProxy(upstream, script, onReport) {
  const target = new URL(upstream);
  const agent = new http.Agent({ keepAlive: true });
  const server = http.createServer((request, response) => {
    if (request.method === 'POST' && request.url === REPORT_PATH) {
      let body = '';
      request.setEncoding('utf8');
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => { response.writeHead(204).end(); onReport(body); });
      return;
    }
    const headers = { ...request.headers, host: target.host };
    const forwarded = http.request({ host: target.hostname, port: target.port, path: request.url, method: request.method, headers, agent }, (answer) => {
      const isView = answer.statusCode === 200 && /^text\/html/.test(answer.headers['content-type'] || '');
      if (!isView) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => {
        const raw = Buffer.concat(chunks);
        const html = (answer.headers['content-encoding'] === 'br' ? brotliDecompressSync(raw) : raw).toString('utf8');
        const head = html.indexOf('<head>');
        const tag = `<script>${script}</script>`;
        const body = head < 0 ? tag + html : html.slice(0, head + 6) + tag + html.slice(head + 6);
        const kept = { ...answer.headers, 'content-length': Buffer.byteLength(body) };
        delete kept['content-encoding'];
        response.writeHead(200, kept);
        response.end(body);
      });
    });
    forwarded.on('error', (error) => response.destroy(error));
    request.pipe(forwarded);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      agent.destroy();
    },
  };
}
