; GIMP 2.10 batch script that makes nested-gimp.psd and the picture GIMP shows for it.
; Run in this folder:  gimp -i -b '(load "make-nested.scm")' -b '(gimp-quit 0)'
;
; 40 x 24: a white "Paper" layer at the bottom, ten groups "Group 1" .. "Group 10" each inside the
; one before, and a black "Top" layer (6 x 4 at 34, 20) above them all. Group k holds, above the
; next group, "Layer k": 8 x 8 at (3 (k - 1), k - 1) in colour k of the list below. "Layer 3" is at
; opacity 50, "Layer 7" is hidden, "Group 10" holds "Layer 10b" (4 x 4 at 36, 0) under "Layer 10",
; and "Group 6" holds a hidden group "Hidden" with a visible "Inside hidden" (40 x 24, black) under
; "Layer 6". GIMP writes the groups below the fifth level with the nested-divider key.

(define colours '((230 25 75) (60 180 75) (255 225 25) (0 130 200) (245 130 48)
                  (145 30 180) (70 240 240) (240 50 230) (210 245 60) (128 0 0)))

(define (painted img parent name w h x y rgb)
  (let ((layer (car (gimp-layer-new img w h RGBA-IMAGE name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img layer parent 0)
    (gimp-layer-set-offsets layer x y)
    (gimp-context-set-foreground rgb)
    (gimp-drawable-fill layer FILL-FOREGROUND)
    layer))

(define (group img parent name)
  (let ((g (car (gimp-layer-group-new img))))
    (gimp-item-set-name g name)
    (gimp-image-insert-layer img g parent 0)
    g))

(let* ((img (car (gimp-image-new 40 24 RGB))))
  (painted img 0 "Paper" 40 24 0 0 '(255 255 255))
  (let loop ((k 1) (parent 0))
    (when (<= k 10)
      (let ((g (group img parent (string-append "Group " (number->string k)))))
        (loop (+ k 1) g)
        (when (= k 6)
          (let ((hidden (group img g "Hidden")))
            (painted img hidden "Inside hidden" 40 24 0 0 '(0 0 0))
            (gimp-item-set-visible hidden FALSE)))
        (when (= k 10)
          (painted img g "Layer 10b" 4 4 36 0 '(0 0 128)))
        (let ((layer (painted img g (string-append "Layer " (number->string k)) 8 8 (* 3 (- k 1)) (- k 1)
                              (list-ref colours (- k 1)))))
          (when (= k 3) (gimp-layer-set-opacity layer 50))
          (when (= k 7) (gimp-item-set-visible layer FALSE))))))
  (let ((top (painted img 0 "Top" 6 4 34 20 '(0 0 0))))
    (file-psd-save RUN-NONINTERACTIVE img top "nested-gimp.psd" "nested-gimp.psd" 1 0)))

; The picture GIMP shows for the file it wrote.
(let ((img (car (gimp-file-load RUN-NONINTERACTIVE "nested-gimp.psd" "nested-gimp.psd"))))
  (gimp-image-merge-visible-layers img CLIP-TO-IMAGE)
  (file-png-save2 RUN-NONINTERACTIVE img (car (gimp-image-get-active-drawable img)) "nested-shown.png" "nested-shown.png"
                  0 9 0 0 0 0 0 0 0))
