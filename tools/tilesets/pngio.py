"""Reads and writes the PNG pictures of the tile sheets: 8-bit RGBA, RGB or paletted in, RGBA out."""
import zlib, struct
def read_png(path):
    data = open(path,'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos = 8; idat = b''; w=h=0; ctype=0; palette=None; trns=None
    while pos < len(data):
        ln, = struct.unpack('>I', data[pos:pos+4]); tag = data[pos+4:pos+8]; body = data[pos+8:pos+8+ln]; pos += 12+ln
        if tag == b'IHDR':
            w,h,depth,ctype,_,_,_ = struct.unpack('>IIBBBBB', body); assert depth == 8, depth
        elif tag == b'PLTE': palette=[tuple(body[i:i+3]) for i in range(0,len(body),3)]
        elif tag == b'tRNS': trns=body
        elif tag == b'IDAT': idat += body
    raw = zlib.decompress(idat)
    bpp = {6:4, 2:3, 3:1, 4:2, 0:1}[ctype]
    stride = w*bpp; out = bytearray(); prev = bytearray(stride); i = 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1+stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x]+a) & 255
            elif f == 2: line[x] = (line[x]+b) & 255
            elif f == 3: line[x] = (line[x]+(a+b)//2) & 255
            elif f == 4:
                p = a+b-c; pa=abs(p-a); pb=abs(p-b); pc=abs(p-c)
                line[x] = (line[x] + (a if pa<=pb and pa<=pc else b if pb<=pc else c)) & 255
        out += line; prev = line
    px = []
    for k in range(w*h):
        if ctype == 6: px.append(tuple(out[k*4:k*4+4]))
        elif ctype == 2: px.append(tuple(out[k*3:k*3+3])+(255,))
        elif ctype == 3:
            idx = out[k]; r,g,b = palette[idx]; a = trns[idx] if trns and idx < len(trns) else 255; px.append((r,g,b,a))
        else: raise ValueError(ctype)
    return w, h, px
def write_png(path, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w): raw += bytes(px[y*w+x])
    def chunk(t, b): return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t+b) & 0xffffffff)
    open(path,'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
