; GIMP 2.10 batch script that makes mask-gimp.psd and the two pictures GIMP shows for it.
; Run in this folder:  gimp -i -b '(load "make-mask.scm")' -b '(gimp-quit 0)'
;
; A white "Paper" layer of 32 x 8 and a yellow "Band" layer of 28 x 4 at (2, 2), whose columns
; 24 to 27 have alpha 200. The band's mask (GIMP writes it over the layer's rectangle) is black
; over the left half of the canvas and white elsewhere, with grey columns at layer columns 20 to
; 27 (GIMP keeps mask greys in linear light and writes 57, 13, 19 and 253 for the values set).

(define (rgba d x y r g b a) (gimp-drawable-set-pixel d x y 4 (vector r g b a)))
(define (grey d x y v) (gimp-drawable-set-pixel d x y 1 (vector v)))
(define (each-row f) (let loop ((y 0)) (when (< y 4) (f y) (loop (+ y 1)))))

(let* ((img (car (gimp-image-new 32 8 RGB)))
       (paper (car (gimp-layer-new img 32 8 RGBA-IMAGE "Paper" 100 LAYER-MODE-NORMAL)))
       (band (car (gimp-layer-new img 28 4 RGBA-IMAGE "Band" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer img paper 0 0)
  (gimp-context-set-foreground '(255 255 255))
  (gimp-drawable-fill paper FILL-FOREGROUND)
  (gimp-image-insert-layer img band 0 0)
  (gimp-layer-set-offsets band 2 2)
  (gimp-context-set-foreground '(255 220 0))
  (gimp-drawable-fill band FILL-FOREGROUND)
  (each-row (lambda (y) (let loop ((x 24)) (when (< x 28) (rgba band x y 255 220 0 200) (loop (+ x 1))))))
  (let ((mask (car (gimp-layer-create-mask band ADD-MASK-WHITE))))
    (gimp-layer-add-mask band mask)
    (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 16 8)
    (gimp-context-set-foreground '(0 0 0))
    (gimp-drawable-edit-fill mask FILL-FOREGROUND)
    (gimp-selection-none img)
    (each-row (lambda (y)
                (grey mask 20 y 130) (grey mask 21 y 64) (grey mask 22 y 77) (grey mask 23 y 254)
                (grey mask 24 y 130) (grey mask 25 y 64) (grey mask 26 y 77) (grey mask 27 y 254))))
  (file-psd-save RUN-NONINTERACTIVE img band "mask-gimp.psd" "mask-gimp.psd" 0 0))

; What GIMP makes of the file: the band with its mask applied, over the whole canvas...
(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE "mask-gimp.psd" "mask-gimp.psd")))
       (band (vector-ref (cadr (gimp-image-get-layers img)) 0)))
  (gimp-layer-remove-mask band MASK-APPLY)
  (gimp-layer-resize-to-image-size band)
  (file-png-save2 RUN-NONINTERACTIVE img band "mask-applied.png" "mask-applied.png" 0 9 0 0 0 0 0 0 0))
; ...and the picture it shows.
(let ((img (car (gimp-file-load RUN-NONINTERACTIVE "mask-gimp.psd" "mask-gimp.psd"))))
  (gimp-image-merge-visible-layers img CLIP-TO-IMAGE)
  (file-png-save2 RUN-NONINTERACTIVE img (car (gimp-image-get-active-drawable img)) "mask-shown.png" "mask-shown.png"
                  0 9 0 0 0 0 0 0 0))
