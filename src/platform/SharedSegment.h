// Пигмик — a block of memory the program and the X server both see (MIT-SHM), so that a large
// picture crosses between them without being sent.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QtGlobal>
#include <cstddef>
#include <memory>

class SharedSegment {
  public:
    // A segment of `bytes`, its pages already taken, known to the server; null when the server
    // or the system will not share memory. It is marked for removal before the server hears
    // of it, so the system frees it with its last user whatever becomes of the program.
    static std::unique_ptr<SharedSegment> Make(xcb_connection_t* connection, size_t bytes);
    ~SharedSegment();
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    uchar* Pixels() const { return pixels_; }
    size_t Bytes() const { return bytes_; }
    xcb_shm_seg_t Id() const { return id_; }

  private:
    SharedSegment(xcb_shm_seg_t id, uchar* pixels, size_t bytes)
        : id_(id), pixels_(pixels), bytes_(bytes) {}
    xcb_shm_seg_t id_;
    uchar* pixels_;
    size_t bytes_;
};

// Whether the server answers MIT-SHM on this connection.
bool ServerSharesMemory(xcb_connection_t* connection);
