#pragma once
// The link module: one TCP connection to the forwarding server, its greeting, its receiver thread and its
// framed writes. POSIX only; no part of the plug-in.
//
// Wire format (both integers of a frame header unsigned 16-bit little-endian):
//   greeting: 8 bytes, once, right after the connection is made (a build setting, 7 characters and a NUL);
//   frame:    id (the sender's id), n (payload length, at most lvnet_frame_max accepted), n payload bytes.
//
// Only lvnet_done closes the socket. A thread that meets a failure (read, write, oversize, poll, a frame
// unfinished or a write stalled for lvnet_stall_ms) shuts the socket down and marks the link dead, so the
// descriptor can never be reused under the other thread; the owner learns of it through lvnet_dead.
#include <pthread.h>

#include <atomic>
#include <cstddef>

constexpr const char* lvnet_port = "55555";    // the forwarding server's port
constexpr std::size_t lvnet_frame_max = 4096;  // payload bytes of one frame
constexpr int lvnet_stall_ms = 2000;           // connect per address, unfinished frame, stalled write
constexpr int lvnet_poll_ms = 100;             // receiver's poll round

// Called on the receiver thread for every whole frame: (user, sender id, payload, payload length).
typedef void (*lvnet_callback)(void* user, int id, const unsigned char* payload, unsigned long n);

struct lvnet_conn {
  std::atomic<int> fd{-1};
  lvnet_callback callback = nullptr;
  void* user = nullptr;
  pthread_t thread{};
  std::atomic<int> stop{0};  // set by the owner: the threads leave quietly
  std::atomic<int> dead{0};  // set by the thread that met a failure
};

extern "C" {
// The greeting the client writes, fixed by the build (LIRVANE_LINK_GREETING).
extern const char lvnet_greeting[8];
// Every line the module reports goes here; by default to the standard error stream. Tests capture it.
extern void (*lvnet_log_sink)(const char* line);

// Connects to host:port, greets and starts the receiver thread; null on failure (logged).
lvnet_conn* lvnet_init(const char* host, const char* port, lvnet_callback callback, void* user);
// Resolves host:port and connects to the first address that answers within lvnet_stall_ms; no-delay on,
// greeting written. Returns the socket or -1 (logged).
int lvnet_connect(const char* host, const char* port);
// Writes one frame, resuming short writes; 1 when written, 0 when the link is (or becomes) dead.
int lvnet_send(lvnet_conn* c, int id, const unsigned char* bytes, std::size_t n);
// Whether a thread of the link met a failure.
int lvnet_dead(const lvnet_conn* c);
// The owner's first step of a disconnect: both threads are told to stop and woken from any wait on the
// socket (a stalled write, a half frame). Safe to call more than once.
void lvnet_shutdown(lvnet_conn* c);
// Stops and joins the receiver, closes the socket and frees the record. Call lvnet_shutdown first when a
// sender may still be writing, and join that sender before this.
void lvnet_done(lvnet_conn* c);
}
