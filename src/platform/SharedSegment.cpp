#include "SharedSegment.h"

#include <sys/mman.h>
#include <sys/shm.h>

#include <QCoreApplication>
#include <cstdlib>

#include "X11Display.h"

std::unique_ptr<SharedSegment> SharedSegment::Make(xcb_connection_t* connection, size_t bytes) {
    if (!connection || bytes == 0) return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id == -1) return nullptr;
    void* pixels = shmat(id, nullptr, 0);
    // Marked for removal at once, before anything slow: a program killed from here on (an
    // out-of-memory kill is likeliest while the pages are taken) leaves nothing behind. Linux
    // lets the server attach a marked segment while the program still has it.
    shmctl(id, IPC_RMID, nullptr);
    if (pixels == reinterpret_cast<void*>(-1)) return nullptr;
    // All pages at once, in one call, rather than one fault at a time as they are first touched.
    madvise(pixels, bytes, MADV_POPULATE_WRITE);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_generic_error_t* refused =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, false));
    if (refused) {
        std::free(refused);
        shmdt(pixels);
        return nullptr;
    }
    return std::unique_ptr<SharedSegment>(
        new SharedSegment(segment, static_cast<uchar*>(pixels), bytes));
}

SharedSegment::~SharedSegment() {
    // At the program's end the connection may be gone; the server lets go of its side then.
    xcb_connection_t* connection = X11Connection();
    if (connection && !QCoreApplication::closingDown()) {
        xcb_shm_detach(connection, id_);
        xcb_flush(connection);
    }
    shmdt(pixels_);
}

bool ServerSharesMemory(xcb_connection_t* connection) {
    if (!connection) return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    return shm && shm->present;
}
