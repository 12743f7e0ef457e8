// A web service on loopback for the upload tests: it records every request with its form body
// decoded by a real form parser, and answers what the test has set in `service.reply`.
import { createServer } from 'node:http';
import qs from 'qs';

// `reply(request)` gives { status, body } (body: text, or any other value sent as JSON), or
// 'hang' to keep the request open until the service stops. Default: 200 with {}.
export async function startService() {
  const service = {
    requests: [],
    reply: () => ({ status: 200, body: {} }),
    hanging: [],
  };
  const server = createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      const entry = {
        method: request.method,
        path: request.url,
        type: request.headers['content-type'],
        form: qs.parse(text, { depth: 20, arrayLimit: 10000, parameterLimit: 100000 }),
      };
      service.requests.push(entry);
      const answer = service.reply(entry);
      if (answer === 'hang') {
        service.hanging.push(response);
        return;
      }
      const body = typeof answer.body === 'string' ? answer.body : JSON.stringify(answer.body);
      // The views come from another loopback port, so the reply must allow their origin.
      response.writeHead(answer.status ?? 200, {
        'Content-Type': typeof answer.body === 'string' ? 'text/html' : 'application/json',
        'Access-Control-Allow-Origin': '*',
      });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  service.url = `http://127.0.0.1:${server.address().port}/`;
  // Resolves with the first `count` requests to `path` once they have arrived.
  service.received = async (path, count = 1, timeout = 10000) => {
    const deadline = Date.now() + timeout;
    for (;;) {
      const matching = service.requests.filter((r) => r.path === path);
      if (matching.length >= count) return matching.slice(0, count);
      if (Date.now() > deadline) throw new Error(`${path}: ${matching.length} of ${count} requests arrived`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  service.stop = async () => {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  };
  return service;
}
