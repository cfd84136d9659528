// Headless Chromium driven over its DevTools pipe (no extra package: node's own child_process),
// with one page attached. The machine has no network, so everything Chromium would fetch on its
// own is turned off.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Chromium {
  /// Starts the browser with a fresh profile (or `profile`) and a viewport of width x height.
  static async Launch({ width = 540, height = 960, binary = 'chromium' } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pa-chromium-'));
    const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
      `--window-size=${width},${height}`,
      `--user-data-dir=${profile}`, 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // Its own process group, so Close can wait for every helper process, not just the first one.
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    const killGroup = () => { try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* gone */ } };
    process.once('exit', killGroup);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', (e) => reject(new Error(`${binary} cannot start (${e.message}); ` +
        'scripts/web-deps --browser installs it')));
    });
    const browser = new Chromium(child, profile);
    browser.m_first = await browser.NewTab();
    browser.m_session = browser.m_first.m_session;
    return browser;
  }

  /// Opens another tab on the same profile (its store, its service worker) with its console and
  /// page events on; resolves with a Tab that has Page, On and Close as the browser has for the
  /// first tab.
  async NewTab() {
    const { targetId } = await this.Send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.Send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(this, targetId, sessionId);
    await tab.Page('Runtime.enable');
    await tab.Page('Page.enable');
    return tab;
  }

  constructor(child, profile) {
    this.m_child = child;
    this.m_profile = profile;
    this.m_next = 1;
    this.m_waiting = new Map();
    this.m_listeners = [];
    this.m_stderr = '';
    let pending = '';
    child.stdio[4].on('data', (chunk) => {
      pending += chunk.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.Receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    child.stderr.on('data', (chunk) => { this.m_stderr = (this.m_stderr + chunk).slice(-20000); });
    child.on('exit', (code) => {
      for (const { reject } of this.m_waiting.values())
        reject(new Error(`chromium ended (${code}): ${this.m_stderr.slice(-2000)}`));
      this.m_waiting.clear();
    });
  }

  Receive(message) {
    if (message.id && this.m_waiting.has(message.id)) {
      const { resolve, reject } = this.m_waiting.get(message.id);
      this.m_waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
      return;
    }
    for (const listener of this.m_listeners) listener(message);
  }

  /// Sends a command to the browser (or, with sessionId, to a page); resolves with its result.
  Send(method, params = {}, sessionId = undefined) {
    const id = this.m_next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.m_waiting.set(id, { resolve, reject });
      this.m_child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  /// Sends a command to the attached page.
  Page(method, params = {}) {
    return this.Send(method, params, this.m_session);
  }

  /// Calls listener with every event of the page: (method, params).
  On(listener) {
    this.m_listeners.push((m) => { if (m.sessionId === this.m_session) listener(m.method, m.params); });
  }

  /// Ends the browser with all its helper processes and removes its profile. A profile that cannot
  /// be removed is reported, not failed: it is a leftover in the temporary folder, not a page fault.
  async Close() {
    try { await Promise.race([this.Send('Browser.close'), Sleep(3000)]); }
    catch (e) { /* already gone */ }
    const group = -this.m_child.pid;
    for (let waited = 0; GroupAlive(group) && waited < 5000; waited += 50) {
      if (waited === 2000) { try { process.kill(group, 'SIGKILL'); } catch (e) { /* gone */ } }
      await Sleep(50);
    }
    if (GroupAlive(group)) { try { process.kill(group, 'SIGKILL'); } catch (e) { /* gone */ } }
    // rmSync's own retries only retry the last rmdir, so a file written late keeps failing it:
    // retry the whole removal instead.
    for (let attempt = 1; ; ++attempt) {
      try { fs.rmSync(this.m_profile, { recursive: true, force: true }); return; }
      catch (e) {
        if (attempt === 20) { console.warn(`Chromium: profile ${this.m_profile} left behind: ${e.message}`); return; }
        await Sleep(100);
      }
    }
  }
}

/// One tab of the browser.
class Tab {
  constructor(browser, targetId, sessionId) {
    this.m_browser = browser;
    this.m_target = targetId;
    this.m_session = sessionId;
  }

  /// Sends a command to this tab's page.
  Page(method, params = {}) {
    return this.m_browser.Send(method, params, this.m_session);
  }

  /// Calls listener with every event of this tab's page: (method, params).
  On(listener) {
    this.m_browser.m_listeners.push((m) => { if (m.sessionId === this.m_session) listener(m.method, m.params); });
  }

  /// Closes the tab (its page gets pagehide, as when a player closes it).
  Close() {
    return this.m_browser.Send('Target.closeTarget', { targetId: this.m_target });
  }
}

function Sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

/// Whether any process of the group still runs (signal 0 only asks).
function GroupAlive(group) {
  try { process.kill(group, 0); return true; } catch (e) { return e.code === 'EPERM'; }
}

module.exports = { Chromium };
