#pragma once

/*
 * The cloud-storage upload calls of the client, as a small C interface over
 * libcurl. It speaks the storage service's public HTTP upload protocol: the
 * form upload of one buffer, and the resumable upload of a file in blocks of
 * 4 MiB sent in chunks (mkblk, bput, mkfile). Every call goes over HTTPS with
 * certificate and host-name checks; where each zone's uploads go is set by
 * the caller, so the library knows no host of its own.
 *
 * The upload token is a credential: nothing in this library writes it to a
 * log or an error message.
 */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. Codes of 100 and above are the upload host's HTTP answers. */
enum {
    Qiniu_Code_OK = 200,
    Qiniu_Code_Exists = 614,     /* the host already holds an object under the key */
    Qiniu_Code_File_In_Use = 32, /* the local file is locked by another program */
    Qiniu_Code_Transport = -1,   /* no answer: connection, TLS check, time-out */
    Qiniu_Code_Local_File = -2,  /* the local file cannot be opened or read */
    Qiniu_Code_Insecure = -3,    /* the zone was chosen without HTTPS: nothing is sent */
    Qiniu_Code_Bad_Reply = -4,   /* an answer that does not fit the protocol */
    Qiniu_Code_No_Host = -5      /* no upload host is set for the zone */
};

/* Size of every block of a resumable upload but the last. */
#define Qiniu_Rio_Block_Size 4194304
/* Default bytes per request inside a block. */
#define Qiniu_Rio_Chunk_Size 262144

typedef struct Qiniu_Error {
    int code;
    /* Readable cause; owned by the client (valid until Qiniu_Client_Cleanup)
       or static. Never NULL. */
    const char* message;
} Qiniu_Error;

/* Process set-up and clean-up; call once each, before and after every other
   call. `flags` -1 sets up everything. */
void Qiniu_Global_Init(long flags);
void Qiniu_Global_Cleanup(void);

typedef enum Qiniu_Zone { Qiniu_Zone_Huadong = 0, Qiniu_Zone_Huabei = 1, Qiniu_Zone_Huanan = 2 } Qiniu_Zone;

/* Where a zone's uploads go: an https origin, optionally followed by a path
   prefix ("https://upload.example.com" or "https://127.0.0.1:8443/upload").
   NULL or "" unsets it. Process-wide; may be called from any thread. */
void Qiniu_Set_Zone_Host(Qiniu_Zone zone, const char* upload_host);

/* The certificate authorities the upload hosts are checked against: the PEM
   bundle `system_bundle` (NULL: the system's bundle) together with the PEM
   file `extra_file` (NULL or "": none). Until it is called the system's bundle
   alone is trusted. Returns 0, or -1 when a named file could not be read (the
   others are trusted all the same). Process-wide. */
int Qiniu_Set_Trusted_CAs(const char* system_bundle, const char* extra_file);

/* A call that moves no byte for `seconds` fails (Qiniu_Code_Transport); a
   connection that is not made within 30 s fails too. 0 or less: the default,
   60 s. Process-wide. */
void Qiniu_Set_Stall_Timeout(long seconds);

/* Chooses the zone of the calling thread's following uploads. The choice is
   kept per thread, so uploads running at the same time on different threads
   keep the zone each of them chose. `use_https` 0 asks for plain HTTP, which
   this library refuses: the uploads then fail with Qiniu_Code_Insecure. */
void Qiniu_Use_Zone_Huadong(int use_https);
void Qiniu_Use_Zone_Huabei(int use_https);
void Qiniu_Use_Zone_Huanan(int use_https);
/* The zone the calling thread chose last (Huadong before any choice). */
Qiniu_Zone Qiniu_Current_Zone(void);

struct Qiniu_Client_State;

/* One client per upload call at a time: not to be shared between threads. */
typedef struct Qiniu_Client {
    struct Qiniu_Client_State* state;
} Qiniu_Client;

/* A client whose calls carry no credentials of their own: the upload token of
   each call gives the right to store. `buffer_size` is the initial size of the
   answer buffer. */
void Qiniu_Client_InitNoAuth(Qiniu_Client* client, size_t buffer_size);
void Qiniu_Client_Cleanup(Qiniu_Client* client);

/* What a stored object's answer says; the texts belong to the client. */
typedef struct Qiniu_Io_PutRet {
    const char* hash; /* the service's content hash */
    const char* key;  /* the key it was stored under */
} Qiniu_Io_PutRet;

/* Options of a buffer upload; all zero gives the defaults. */
typedef struct Qiniu_Io_PutExtra {
    const char* mime_type; /* NULL: application/octet-stream */
} Qiniu_Io_PutExtra;

/* Stores `size` bytes under `key` (NULL: the key the token names, else the
   content hash) in one request. `ret` and `extra` may be NULL. */
Qiniu_Error Qiniu_Io_PutBuffer(Qiniu_Client* client, Qiniu_Io_PutRet* ret, const char* uptoken,
                               const char* key, const char* data, size_t size, Qiniu_Io_PutExtra* extra);

/* Progress of the block being sent, handed to the progress callback. */
typedef struct Qiniu_Rio_BlkputRet {
    const char* ctx;      /* the host's handle of the block so far */
    const char* checksum; /* of the last chunk, as the host computed it */
    unsigned int crc32;   /* of the last chunk */
    unsigned int offset;  /* bytes of this block stored so far */
} Qiniu_Rio_BlkputRet;

/* Called after each chunk the host has stored. `block_size` is the size of
   every block but the last (Qiniu_Rio_Block_Size), so block_index *
   block_size + progress->offset is the number of bytes of the file stored.
   Returns 0. */
typedef int (*Qiniu_Rio_Notify)(void* receiver, int block_index, int block_size,
                                Qiniu_Rio_BlkputRet* progress);
/* Called for every failed try of a chunk, with its cause. Returns 0. */
typedef int (*Qiniu_Rio_NotifyError)(void* receiver, int block_index, int block_size, Qiniu_Error error);

/* Options of a resumable upload; all zero gives the defaults. */
typedef struct Qiniu_Rio_PutExtra {
    const char* mime_type; /* NULL: left to the host */
    int chunk_size;        /* bytes per request inside a block; 0: Qiniu_Rio_Chunk_Size */
    int try_times;         /* tries of a request that met a transport or server (5xx) error; 0: 3 */
    void* notify_receiver; /* handed back to both callbacks */
    Qiniu_Rio_Notify notify;
    Qiniu_Rio_NotifyError notify_error;
} Qiniu_Rio_PutExtra;

/* Stores the local file (a path in the system's 8-bit encoding) under `key`
   (NULL: as for a buffer) block by block, calling the callbacks on the
   calling thread while it runs. A file that another program holds locked for
   writing (a POSIX or open-file-description write lock) is not read: the
   call returns Qiniu_Code_File_In_Use. `ret` and `extra` may be NULL. */
Qiniu_Error Qiniu_Rio_PutFile(Qiniu_Client* client, Qiniu_Io_PutRet* ret, const char* uptoken,
                              const char* key, const char* local_file, Qiniu_Rio_PutExtra* extra);

/* The library's log: the formatted text and a line end on the standard error.
   Pass outside text as an argument of "%s", never as the format. */
void Qiniu_Stderr_Info(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#ifdef __cplusplus
}
#endif
